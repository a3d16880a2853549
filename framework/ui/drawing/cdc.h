#pragma once
// CDC: a device context over a QPainter. Coordinates are logical; the
// mapping mode is always MM_TEXT (one unit is one pixel, y downward), and
// the viewport origin shifts logical to device coordinates. No font, pen
// or colour is selected by the program: the painter's defaults are used.
//
// A context without a painter is the screen: it can measure text in the
// application's default font, but draws nothing.

#include "framework/ui/models/geometry.h"

#include <QFont>

#include <cstddef>
#include <string_view>

class QPainter;

constexpr int MM_TEXT = 1;
// GetDeviceCaps indices: the drawable width and height in device pixels.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;

class CDC {
public:
    CDC();                            // the screen
    explicit CDC(QPainter* painter);  // a window, an image or a printer page
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Width and height of `text` in the current font: the advance of the
    // text as it is shown (visible_text.h: decoded, a tab one blank cell)
    // and the font's line height.
    virtual CSize GetTextExtent(std::string_view text) const;
    // Draws `text` with the top-left corner of its cell at (x, y), as
    // GetTextExtent measures it. Only the start that can show left of the
    // clip box's right edge is decoded and handed to the painter, so the
    // cost of a call is bounded by the device's width, not the text's
    // length; the picture is the same.
    virtual void TextOut(std::int64_t x, std::int64_t y, std::string_view text);
    // How many characters (UTF-16 units) TextOut has handed to the painter
    // since this context was made.
    std::size_t GetCharactersDrawn() const { return m_charactersDrawn; }

    int SetMapMode(int mapMode);
    void SetViewportOrg(std::int64_t x, std::int64_t y) { m_viewportOrg = {x, y}; }

    // The part of the device that may be drawn on, in logical coordinates.
    CRect64 GetClipBox() const;

    virtual bool IsPrinting() const { return false; }
    // HORZRES, VERTRES: the size of the painter's device (0 for the screen
    // context); a printer context answers its printable area.
    virtual int GetDeviceCaps(int index) const;

    // The painter, for drawing beyond text (a plot); null for the screen
    // context and a printer context before its job starts.
    QPainter* GetPainter() const { return m_painter; }

protected:
    // A printer context gets its painter when the job starts.
    void SetPainter(QPainter* painter) { m_painter = painter; }

private:
    QPainter* m_painter = nullptr;
    QFont m_screenFont;
    int m_mapMode = MM_TEXT;
    CPoint64 m_viewportOrg;
    std::size_t m_charactersDrawn = 0;
};
