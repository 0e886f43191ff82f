/*
 * Supplies the appearance page's segment labels from the app's enum label helpers and maps between
 * a theme and its position among the enabled themes.
 */
#include "ui/appearance/nastaveni_vzhledu.h"

#include "app/view_settings.h"

namespace ui {

QStringList NastaveniVzhledu::themeLabels() const {
    QStringList labels;
    for (const AppThemeEnum theme : app::enabledThemes())
        labels.append(app::enumLabel(theme));
    return labels;
}

QStringList NastaveniVzhledu::presetLabels() const {
    return app::enumLabels<VzhledPreset>();
}

QStringList NastaveniVzhledu::objedLayoutLabels() const {
    return app::enumLabels<ObjedLayout>();
}

QStringList NastaveniVzhledu::kartaActionsLabels() const {
    return app::enumLabels<KartaActions>();
}

QStringList NastaveniVzhledu::listStyleLabels() const {
    return app::enumLabels<ListStyle>();
}

QStringList NastaveniVzhledu::katSortLabels() const {
    return app::katSortLabels();
}

QStringList NastaveniVzhledu::vyrSortLabels() const {
    return app::enumLabels<VyrSort>();
}

// indexOf returns -1 for a theme that is not among the enabled ones.
int NastaveniVzhledu::themeSegment(AppThemeEnum theme) const {
    return int(app::enabledThemes().indexOf(theme));
}

// A segment out of range gives -1. Otherwise the result is the theme's enum index, which need not
// equal the segment: segment 0 gives the first enabled theme's index.
int NastaveniVzhledu::themeAt(int segment) const {
    const QList<AppThemeEnum>& themes = app::enabledThemes();
    return segment >= 0 && segment < themes.size() ? app::enumIndex(themes.at(segment)) : -1;
}

} // namespace ui
