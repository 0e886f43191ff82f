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
        bool ok = true;
        const QString roboto = QStringLiteral(TARVIK_ROBOTO_DIR);
        for (const char* face :
             {"Regular", "Italic", "Medium", "MediumItalic", "Bold", "BoldItalic", "Light"})
            ok =
                addFont(roboto + QStringLiteral("/Roboto-%1.ttf").arg(QLatin1String(face)), robotoFamily()) &&
                ok;
        ok = addFont(QStringLiteral(TARVIK_MATERIAL_ICONS_FONT), iconFamily()) && ok;
        return ok;
    }();
    return loaded;
}

QString robotoFamily() {
    return QStringLiteral("Roboto");
}

QString iconFamily() {
    return QStringLiteral("Material Icons");
}

} // namespace ui
