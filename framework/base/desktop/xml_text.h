#pragma once
// Text put into an XML document (an attribute value or element text): the
// MIME package of the registration and the plotting tool's SVG figures.

#include <string>
#include <string_view>

namespace spectrel {

// `text` with &, <, >, " and ' written as entity references.
std::string EscapeXml(std::string_view text);

}  // namespace spectrel
