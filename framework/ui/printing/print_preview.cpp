#include "print_preview.h"

namespace spectrel {

void OpenPrintPreview(CView&) {}

}  // namespace spectrel
