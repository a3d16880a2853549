#pragma once
// What a modal dialog answers when it ends.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
