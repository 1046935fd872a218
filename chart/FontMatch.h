// FontMatch.h: fontconfig's best font for a family, shared by the chart
// library's cairo faces and the PDF writer's font files.
#pragma once

#include "native/fontconfig.h"

#include <string>

namespace chart {

// fontconfig's match for the regular-slant face of the family, bold or
// regular; it may be a substitute family. The caller destroys it with
// FcPatternDestroy; none when fontconfig finds nothing.
FcPattern* MatchFont(const std::string& family, bool bold);

} // namespace chart
