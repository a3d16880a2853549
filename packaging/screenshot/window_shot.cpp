// spectrel-window-shot: saves what an X window shows as a PNG, for the
// screenshot that the package test takes of the installed program:
//   spectrel-window-shot WINDOW-ID OUT.png
// WINDOW-ID as xdotool or xwininfo print it (decimal or 0x hex).

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool ok = false;
    const WId window = args.size() == 3 ? args[1].toULongLong(&ok, 0) : 0;
    if (!ok) {
        std::fprintf(stderr, "usage: spectrel-window-shot WINDOW-ID OUT.png\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(window) : QPixmap();
    if (shot.isNull() || !shot.save(args[2], "PNG")) {
        std::fprintf(stderr, "spectrel-window-shot: cannot save window %s as %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
