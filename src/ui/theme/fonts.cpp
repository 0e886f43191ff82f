#include "ui/theme/fonts.h"

#include "ui/theme/ui_log.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

namespace {

bool addFont(const QString& path, const QString& expectedFamily) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        qCDebug(lcUi).noquote() << "loadFonts: cannot load" << path;
        return false;
    }
    if (!QFontDatabase::applicationFontFamilies(id).contains(expectedFamily)) {
        qCDebug(lcUi).noquote() << "loadFonts:" << path << "is not" << expectedFamily;
        return false;
    }
    return true;
}

} // namespace

bool loadFonts() {
    static const bool loaded = [] {
        // The system's fonts are read first: of two faces of the same family and style the one
        // registered last is drawn, and a machine may have other copies of these families (Debian's
        // icon font package also installs a WOFF2 file, which each thread would decompress anew).
        QFontDatabase::families();
        bool ok = true;
        for (const char* face :
             {"Regular", "Italic", "Medium", "MediumItalic", "Bold", "BoldItalic", "Light"})
            ok = addFont(robotoFile(QLatin1String(face)), robotoFamily()) && ok;
        ok = addFont(iconFontFile(), iconFamily()) && ok;
        return ok;
    }();
    return loaded;
}

QString robotoFile(QLatin1String face) {
    return QStringLiteral(TARVIK_ROBOTO_DIR "/Roboto-%1.ttf").arg(face);
}

QString iconFontFile() {
    return QStringLiteral(TARVIK_MATERIAL_ICONS_FONT);
}

QString robotoFamily() {
    return QStringLiteral("Roboto");
}

QString iconFamily() {
    return QStringLiteral("Material Icons");
}

} // namespace ui
