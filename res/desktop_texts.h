#pragma once
// The desktop's texts for document type 129, from desktop_texts.txt (the
// build makes desktop_texts.cpp from it).

#include "framework/base/desktop/desktop_texts.h"

// The texts of document type `id`, or null.
const spectrel::DesktopTexts* FindDesktopTextsResource(unsigned id);
