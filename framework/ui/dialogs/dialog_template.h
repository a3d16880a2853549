#pragma once
// Building a dialog's controls from a template of the program's resources. Dialog units are
// converted with the platform's default UI font: x units are x * bx / 4
// pixels and y units y * by / 8, bx being the average width of the 52 ASCII
// letters and by the font's height.

#include <QFont>
#include <QRect>
#include <QSize>

#include <vector>

struct DialogResource;
class QWidget;

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int cx, int cy) const { return {X(x), Y(y), X(cx), Y(cy)}; }

private:
    int m_bx;
    int m_by;
};

struct CDialogControl {
    int id;
    QWidget* widget;
    bool tabStop;
    bool defaultButton;
};

// Creates the template's controls in `parent` in template order, with the
// tab order of the template's tab stops; answers them in that order.
std::vector<CDialogControl> CreateDialogControls(QWidget* parent, const DialogResource& dialog,
                                                 const DialogUnits& units);

QSize DialogSize(const DialogResource& dialog, const DialogUnits& units);
