/*
 * Presents a category's products to QML as keyed rows, computes the table's column widths and
 * decides between table and tiles for the width the view reports. rebuild reads the holder's state
 * and reuses the sorted product list while its source key is unchanged, recomputing only the rows.
 * It then diffs the rows by key, so unchanged rows report nothing. measure and updateTable follow
 * every rebuild, and changes of width or measurer rerun just those. Count changes and
 * custom-product edits go back to the holder, the edit through an awaited editor page.
 */
#include "ui/orders/vyrobek_list_model.h"

#include "app/spawn.h"
#include "core/misc/money.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/vyrobek_page.h"
#include "ui/orders/katalog_panes.h"
#include "ui/orders/vyrobek_form.h"
#include "ui/text/font_measurer.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

// Lists every role numbered from HeadingRole up to EditableRole; a changed row reports all of
// them.
QList<int> contentRoles() {
    QList<int> roles;
    for (int role = VyrobekListModel::HeadingRole; role <= VyrobekListModel::EditableRole; ++role)
        roles << role;
    return roles;
}

const QString kEditTitle = QStringLiteral(u"Upravit Ostatní Výrobek");

} // namespace

VyrobekListModel::VyrobekListModel(QObject* parent)
    : KeyedListModel(parent) {}

QHash<int, QByteArray> VyrobekListModel::roleNames() const {
    return {{HeadingRole, "heading"}, {NadpisRole, "nadpis"},    {VyrIdRole, "vyrId"},
            {NumberRole, "number"},   {StripedRole, "striped"},  {CustomRole, "custom"},
            {CisloRole, "cislo"},     {NazevRole, "nazev"},      {TitleRole, "title"},
            {DetailsRole, "details"}, {BaleniRole, "baleni"},    {KsKtnRole, "ksKtn"},
            {CenaRole, "cena"},       {CelkemRole, "celkem"},    {CountRole, "count"},
            {UsualRole, "usual"},     {EditableRole, "editable"}};
}

QVariant VyrobekListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const VyrobekRow& r = m_rows[index.row()];
    const Vyrobek& v = r.vyrobek;
    switch (role) {
    case HeadingRole:
        return r.heading;
    case NadpisRole:
        return r.nadpis;
    case VyrIdRole:
        return r.vyrId;
    case NumberRole:
        // Numbers are one-based: index 0 shows as 1.
        return r.index + 1;
    case StripedRole:
        // Rows at odd positions, such as 1 and 3, are striped.
        return r.position % 2 == 1;
    case CustomRole:
        // Custom lines are the product rows with negative ids.
        return !r.heading && r.vyrId < 0;
    case CisloRole:
        return v.cislo() ? QString::number(*v.cislo()) : QString();
    case NazevRole:
        return r.heading ? QString() : nazevText(v);
    case TitleRole:
        return r.heading ? QString() : tileTitle(v);
    case DetailsRole:
        return r.heading ? QString() : tileDetails(v);
    case BaleniRole:
        return v.obsah_baleni();
    case KsKtnRole:
        return v.ks_ktn();
    case CenaRole:
        return r.heading ? QString() : misc::fmtCena(v.cena());
    case CelkemRole:
        return celkemText(v.cena(), r.count);
    case CountRole:
        return r.count;
    case UsualRole:
        // A usual quantity of 3 shows as "3×"; no usual quantity shows nothing.
        return r.usual ? QString::number(*r.usual) + QStringLiteral("×") : QString();
    case EditableRole:
        return r.editable;
    default:
        return {};
    }
}

void VyrobekListModel::setCubit(ObjednavkaCubit* cubit) {
    if (cubit == m_cubit)
        return;
    // Old connections are cut first so that a replaced holder stops driving rebuilds.
    disconnect(m_objednavka);
    disconnect(m_historie);
    m_cubit = cubit;
    if (cubit) {
        m_objednavka = connect(cubit, &ObjednavkaCubit::objednavkaChanged, this, &VyrobekListModel::rebuild);
        m_historie = connect(cubit, &ObjednavkaCubit::historieDataChanged, this, &VyrobekListModel::rebuild);
    }
    rebuild();
    emit sourceChanged();
}

void VyrobekListModel::setKategorie(qint64 katId) {
    if (katId == m_kategorie)
        return;
    m_kategorie = katId;
    rebuild();
    emit sourceChanged();
}

// Clearing the remembered products makes measure recompute the widths with the new measurer and
// scale, even when the rows are the same.
void VyrobekListModel::setMeasurer(const TextMeasurer* measurer, double textScale) {
    m_measurer = measurer;
    m_textScale = textScale;
    m_measuredVyrobky.clear();
    measure();
}

void VyrobekListModel::rebuild() {
    // history() and numbered() are read before the rebuild so that sourceChanged is emitted only
    // when one of them flips.
    const bool wasHistory = history();
    const bool wasNumbered = numbered();
    QList<VyrobekRow> oldRows;
    QHash<qint64, qsizetype> oldIndex;
    // The swaps move the previous rows and index out and leave both members empty for the new
    // ones.
    std::swap(oldRows, m_rows);
    std::swap(oldIndex, m_index);
    if (m_cubit) {
        const ObjednavkaState& state = m_cubit->state();
        // The products and their order follow the catalogue, the custom lines and the history, and in
        // the overview the goods; a counter step changes none of them elsewhere.
        SourceKey key{m_kategorie, state.objednavka.to(), state.objednavka.ostatni(), state.historieData, {}};
        // The goods' keys join the source key only in the overview, where they decide which
        // products are listed.
        if (m_kategorie == app::kKatPrehled && state.objednavka.zbozi())
            key.goods = state.objednavka.zbozi()->keys();
        // The product list is recomputed, with the holder's sort, only when the key differs;
        // otherwise the cached source is reused and only the rows are rebuilt from the current
        // order.
        if (!m_sourceKey || !(*m_sourceKey == key)) {
            m_source = vyrobekListFor(state, m_kategorie, m_cubit->vyrSort());
            m_sourceKey = std::move(key);
        }
        m_rows = vyrobekRows(state.objednavka, m_source);
    } else {
        // Without a holder, the rows stay empty and the cache and its key are dropped, so the next
        // holder starts fresh.
        m_source = {};
        m_sourceKey.reset();
    }
    QList<qint64> keys;
    keys.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        keys << m_rows[i].key;
        m_index.insert(m_rows[i].key, i);
    }
    const ChangedRoles changed = [&](qint64 key) {
        const auto before = oldIndex.constFind(key);
        const auto after = m_index.constFind(key);
        // A row that is kept by key and equal in value reports no roles; any difference reports
        // every content role.
        if (before == oldIndex.cend() || after == m_index.cend() || oldRows[*before] == m_rows[*after])
            return QList<int>();
        return contentRoles();
    };
    applyKeys(keys, changed);
    // Measuring follows the row change because the widths depend on the listed products.
    measure();
    if (wasHistory != history() || wasNumbered != numbered())
        emit sourceChanged();
    // The category name is read again on each rebuild and announced only when it changes; for
    // example, it becomes empty once the holder is cleared.
    std::optional<Kategorie> kategorie =
        m_cubit ? kategorieById(m_cubit->state(), m_kategorie) : std::optional<Kategorie>();
    const QString jmeno = kategorie ? kategorie->jmeno() : QString();
    if (jmeno != m_kategorieJmeno) {
        m_kategorieJmeno = jmeno;
        emit kategorieJmenoChanged();
    }
}

void VyrobekListModel::measure() {
    QList<Vyrobek> vyrobky;
    vyrobky.reserve(m_rows.size());
    // Heading rows are left out of the measurement.
    for (const VyrobekRow& r : std::as_const(m_rows))
        if (!r.heading)
            vyrobky << r.vyrobek;
    // Widths are recomputed when the listed products change, and every time when none are listed.
    if (vyrobky != m_measuredVyrobky || vyrobky.isEmpty()) {
        m_measuredVyrobky = vyrobky;
        // Without an injected measurer the font measurer is used, and the row-number column is
        // sized for the count of identifiers in the source.
        const VyrTableWidths next = measureVyrTable(m_measurer ? *m_measurer : fontMeasurer(), vyrobky,
                                                    int(m_source.identifiers.size()), m_textScale);
        if (next != m_widths) {
            m_widths = next;
            emit widthsChanged();
        }
    }
    // The table decision is checked again even when the widths stay the same, because history()
    // may have flipped in the rebuild.
    updateTable();
}

void VyrobekListModel::setAvailableWidth(double width) {
    if (width == m_availableWidth)
        return;
    m_availableWidth = width;
    updateTable();
}

void VyrobekListModel::updateTable() {
    // tableChanged is emitted only when the choice flips between table and tiles.
    const bool table = showTable(m_availableWidth);
    if (table != m_table) {
        m_table = table;
        emit tableChanged();
    }
}

bool VyrobekListModel::canEdit() const {
    // Editing is allowed only in the custom category, and never in a search-only order.
    return m_kategorie == app::kKatOstatni && m_cubit && !m_cubit->searchOnly();
}

QVariantMap VyrobekListModel::widthsVariant() const {
    return {{QStringLiteral("number"), m_widths.number},    {QStringLiteral("cislo"), m_widths.cislo},
            {QStringLiteral("baleni"), m_widths.baleni},    {QStringLiteral("ksKtn"), m_widths.ksKtn},
            {QStringLiteral("cena"), m_widths.cena},        {QStringLiteral("celkem"), m_widths.celkem},
            {QStringLiteral("obvykle"), m_widths.obvykle},  {QStringLiteral("pocet"), m_widths.pocet},
            {QStringLiteral("nazevMin"), m_widths.nazevMin}};
}

bool VyrobekListModel::showTable(double availableWidth) const {
    // Without a holder the list is never shown as a table.
    return m_cubit && showVyrTable(m_cubit->listStyle(), availableWidth, m_widths, history());
}

void VyrobekListModel::changeCount(qint64 vyrId, qint64 count) {
    app::guardEntry(QStringLiteral("VyrobekListModel.changeCount"), [&] {
        const auto at = m_index.constFind(vyrId);
        // The call is ignored without a holder, for an id that is not shown, or for a row whose
        // counter is locked.
        if (!m_cubit || at == m_index.cend() || !m_rows[*at].editable)
            return;
        m_cubit->changeZbozi(vyrId, count);
    });
}

void VyrobekListModel::edit(qint64 vyrId) {
    app::guardEntry(QStringLiteral("VyrobekListModel.edit"), [&] {
        const auto at = m_index.constFind(vyrId);
        // A second edit while one is open is ignored, as are ids that are not shown.
        if (!canEdit() || m_editing || at == m_index.cend())
            return;
        // The coroutine gets a guarded pointer to this model and its own copy of the product, so
        // it can run past this call.
        app::spawn(runEdit(this, m_rows[*at].vyrobek), QStringLiteral("VyrobekListModel.edit"));
    });
}

Pages* VyrobekListModel::pages() const {
    // An injected page host is used first; otherwise Navigator looks one up for this object.
    return m_pages ? m_pages : Navigator::of(const_cast<VyrobekListModel*>(this));
}

QCoro::Task<void> VyrobekListModel::runEdit(QPointer<VyrobekListModel> self, Vyrobek vyrobek) {
    Pages* pages = self->pages();
    if (!pages)
        co_return;
    // The edit belongs to the holder, which takes nothing once its editor closed; the list may be
    // gone by then (a pane shown anew), the edit is not.
    const QPointer<ObjednavkaCubit> cubit = self->m_cubit;
    // m_editing blocks further edits until the editor answers.
    self->m_editing = true;
    auto edit = editVyrobek(*pages, kEditTitle, vyrobek);
    const std::optional<Vyrobek> edited = co_await std::move(edit);
    // The model may have been destroyed while the editor was open, so it is touched again only
    // through the guarded pointer.
    if (self)
        self->m_editing = false;
    if (!edited) {
        qCDebug(lcUi) << "dialog ostatni: null";
        co_return;
    }
    qCDebug(lcUi).noquote() << QStringLiteral("dialog ostatni: vybrano ") + describeVyrobek(*edited);
    // The edit is applied only if the holder still exists, whether or not the model does.
    if (cubit)
        cubit->changeOstatniVyrobek(*edited);
}

} // namespace ui
