# The user guides: each HTML source of this folder and the file name under which
# its PDF lies beside the program, where the Help menu, F1 and the archive
# pages' Help button open it; and the screenshots that the guides show (images/
# beside a guide), which the build takes from the program (take-shots.sh).
# Read by cmake/guides.cmake and make-guides.cmake.
set(ZM_GUIDES
    ZelMoxelGuide.html "ZEL Moxel Guide.pdf"
    ReportsAndScoringGuide.html "ZEL Moxel Reports and Scoring Guide.pdf"
    QuarritGuide.html "Quarrit.pdf")
set(ZM_GUIDE_SHOTS
    main-window.png call-list.png player.png create-list.png
    forms-manager.png score-call.png report-builder.png group-report.png report-preview.png
    archive-settings.png archive-wizard.png archive-countdown.png archive-log.png)
