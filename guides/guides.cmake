# The user guides: each HTML source of this folder and the file name under which
# its PDF lies beside the program, where the Help menu, F1 and the archive
# pages' Help button open it. Read by cmake/guides.cmake and make-guides.cmake.
set(ZM_GUIDES
    ZelMoxelGuide.html "ZEL Moxel Guide.pdf"
    ReportsAndScoringGuide.html "ZEL Moxel Reports and Scoring Guide.pdf"
    QuarritGuide.html "Quarrit.pdf")
