// Renders the theme gallery in light and dark into theme_gallery_light.png and theme_gallery_dark.png.
// The theme layer's own quick look; the program's screenshots tool renders the same gallery too.
// Usage: theme_gallery [OUTPUT_DIR]   (default: the screenshots folder beside the build's bin folder)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

#include "dodedir/theme/gallery.h"
#include "dodedir/theme/theme.h"

namespace {

// Applies the theme, builds a gallery for it, lays it out and renders it.
QImage render_gallery(QApplication* app, bool dark) {
    dodedir::theme::apply_theme(app, dark);
    dodedir::theme::ThemeGallery gallery(dark);
    gallery.setAttribute(Qt::WA_DontShowOnScreen);
    gallery.show();
    gallery.resize(gallery.sizeHint().expandedTo(QSize(1100, 0)));
    QApplication::processEvents();
    return gallery.grab().toImage();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out_dir = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QDir(QCoreApplication::applicationDirPath()).filePath("../screenshots");
    if (!QDir().mkpath(out_dir)) {
        std::fprintf(stderr, "theme_gallery: cannot create %s\n", qPrintable(out_dir));
        return 1;
    }
    for (bool dark : {false, true}) {
        const QString path = QDir(out_dir).filePath(dark ? "theme_gallery_dark.png" : "theme_gallery_light.png");
        const QImage image = render_gallery(&app, dark);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "theme_gallery: cannot write %s\n", qPrintable(QDir::cleanPath(path)));
            return 1;
        }
        std::printf("%s\n", qPrintable(QDir::cleanPath(path)));
    }
    return 0;
}
