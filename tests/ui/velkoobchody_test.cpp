// The wholesaler list's moves and the rules of the wholesaler editor.
#include "app/vos_cubit.h"
#include "fakes/scripted_dialogs.h"
#include "ui/wholesalers/velkoobchod_editor.h"
#include "ui/wholesalers/vos_rules.h"

#include "app_fixture.h"

#include <QSignalSpy>

using test::run;
using test::settle;
using ui::VelkoobchodForm;
using ui::VisibleMove;

namespace {

// priorita equals id, so rows saved in id order keep that order; enabled defaults to shown.
Velkoobchod voRow(qint64 id, const QString& jmeno, qint64 enabled = 1) {
    return Velkoobchod(VelkoobchodFields{.id = id, .jmeno = jmeno, .priorita = id, .enabled = enabled});
}

// Names in list order, for comparing orders as plain string lists.
QStringList voNames(const QList<Velkoobchod>& list) {
    QStringList out;
    for (const Velkoobchod& v : list)
        out << v.jmeno();
    return out;
}

class VelkoobchodyMoves : public test::DataTest {};

// The list reports the row taken and the row where it ends; the holder ends with the row there.
TEST_F(VelkoobchodyMoves, ADroppedRowEndsWhereTheListShowedIt) {
    struct Case {
        int taken;
        int dropped;
        std::optional<VisibleMove> move;
        QStringList visible; // afterwards
    };
    // visibleMove(taken, dropped, 3) turns the list's report into oldIndex and newIndex. A
    // downward move targets dropped + 1, so 0 to 2 becomes {0, 3}, while an upward move keeps
    // dropped. The same index, or an index outside 0..2 such as 3 or −1, gives nullopt.
    const Case cases[] = {
        {0, 2, VisibleMove{0, 3}, {"B", "C", "A"}}, // down: one slot beyond where it ends
        {0, 1, VisibleMove{0, 2}, {"B", "A", "C"}}, {1, 2, VisibleMove{1, 3}, {"A", "C", "B"}},
        {2, 0, VisibleMove{2, 0}, {"C", "A", "B"}}, // up: the same index
        {2, 1, VisibleMove{2, 1}, {"A", "C", "B"}}, {1, 1, std::nullopt, {"A", "B", "C"}},
        {3, 0, std::nullopt, {"A", "B", "C"}},      {0, -1, std::nullopt, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taken << " -> " << c.dropped);
        // A hidden wholesaler between A and B keeps its place among the others.
        onDb([](db::Sql& sql) {
            // Each case restarts from the same four rows. The hidden wholesaler has priorita 2,
            // between A and B.
            sql.execute(QStringLiteral("DELETE FROM velkoobchod"));
            db::saveVOS(sql, {voRow(1, "A"), voRow(2, "skrytý", 0), voRow(3, "B"), voRow(4, "C")});
        });
        // A fresh list is loaded per case, with only the three enabled rows visible.
        VosCubit list(run(VosCubit::initialState()));
        const std::optional<VisibleMove> move = ui::visibleMove(c.taken, c.dropped, 3);
        EXPECT_EQ(move, c.move);
        if (move)
            list.reorderVisible(move->oldIndex, move->newIndex);
        // settle lets the reorder reach the database before both the list and the stored order are
        // compared.
        settle();
        EXPECT_EQ(voNames(list.state().visible()), c.visible);
        // Reading enabled rows back from the database shows that the new order was persisted, not
        // only shown.
        EXPECT_EQ(voNames(run(DB::getVOs({.enabledOnly = true}))), c.visible);
    }
}

TEST(VelkoobchodyDrag, TheDraggedRowLandsOverTheNearestPlaceAndTheOthersMakeWay) {
    struct Drop {
        qsizetype taken;
        double offset;
        qsizetype row;
    };
    // Rows 80 px apart, five of them.
    const Drop drops[] = {{0, 0, 0},   {0, 39, 0},   {0, 41, 1},   {0, 170, 2},
                          {0, 900, 4}, {3, -100, 2}, {3, -500, 0}, {4, 20, 4}};
    // Rows are 80 px apart and there are five. The drop lands on the nearest row: 39 px stays at
    // 0, 41 px reaches 1, and 170 px gives 2. The result is clamped to 0..4, so 900 px gives 4 and
    // row 3 moved up by 500 px gives 0.
    for (const Drop& d : drops)
        EXPECT_EQ(ui::dropRow(d.taken, d.offset, 80, 5), d.row) << d.taken << " by " << d.offset;

    // Row 1 taken, hovering where row 3 is: rows 2 and 3 move up; taken 3 over 1: rows 1, 2 down.
    EXPECT_EQ((QList<int>{ui::shiftOf(0, 1, 3), ui::shiftOf(1, 1, 3), ui::shiftOf(2, 1, 3),
                          ui::shiftOf(3, 1, 3), ui::shiftOf(4, 1, 3)}),
              (QList<int>{0, 0, -1, -1, 0}));
    // shiftOf(row, taken, over) leaves the taken row at 0. Rows after it up to the hovered one
    // move up by one (−1), and rows from the hovered one up to it move down by one (+1). All other
    // rows stay.
    EXPECT_EQ((QList<int>{ui::shiftOf(0, 3, 1), ui::shiftOf(1, 3, 1), ui::shiftOf(2, 3, 1),
                          ui::shiftOf(3, 3, 1), ui::shiftOf(4, 3, 1)}),
              (QList<int>{0, 1, 1, 0, 0}));
}

TEST(VelkoobchodEditor, TheNameIsCheckedForEmptinessLengthAndOtherNamesInThatOrder) {
    struct Case {
        QString jmeno;
        QString error;
        bool canSave;
    };
    // The other wholesalers' names. The comparison is case-sensitive, since "makro" passes.
    const QSet<QString> others{"Makro", "Dlouhý velkoobchod"};
    // An empty name is checked first. Twelve characters pass, thirteen warn but still allow
    // saving. A long name that is also taken shows the length warning yet cannot be saved.
    const Case cases[] = {
        {"", "Jméno nesmí být prázdné!", false},
        {"Makro", "Velkoobchod s tímto jménem už existuje", false},
        {"makro", "", true},
        {"123456789012", "", true},
        {"1234567890123", "Pozor, dlouhé jméno, nemusí se celé vejít do TO.", true},
        {"Dlouhý velkoobchod", "Pozor, dlouhé jméno, nemusí se celé vejít do TO.", false},
    };
    for (const Case& c : cases) {
        // Each case starts from wholesaler 5, "Bidvest", so only the typed name differs.
        VelkoobchodForm form = VelkoobchodForm::of(voRow(5, "Bidvest"), others);
        form.jmeno = c.jmeno;
        EXPECT_EQ(form.jmenoError(), c.error) << c.jmeno.toStdString();
        EXPECT_EQ(form.canSave(), c.canSave) << c.jmeno.toStdString();
    }
}

TEST(VelkoobchodEditor, FieldsTheUserDidNotTouchKeepTheirStoredValues) {
    const Velkoobchod stored(VelkoobchodFields{.id = 7,
                                               .jmeno = "Jip",
                                               .priorita = 4,
                                               .enabled = 1,
                                               .mail = "a@jip.cz",
                                               .marze = 12,
                                               .output_flags = 3,
                                               .tyden = 9});
    VelkoobchodForm form = VelkoobchodForm::of(stored, {});
    // A form built from a row reports no change, and current() rebuilds that row exactly.
    EXPECT_FALSE(form.changed());
    EXPECT_EQ(form.current(), stored);
    EXPECT_EQ(form.shownTyden(), 6);
    EXPECT_FALSE(form.shownPodMorvane()); // only exactly the firm's flag counts

    // Changing one field alters only that field of current(); flags, margin and day keep their
    // stored values.
    form.mail = "b@jip.cz";
    EXPECT_EQ(form.current(), stored.copyWith({.mail = "b@jip.cz"})); // other bits and the day stay
    // Ticking the box replaces all stored bits with the single Morvane flag. Unticking it again
    // returns to how it was shown, the stored 3.
    form.podMorvane = true;
    EXPECT_EQ(form.current().output_flags(), VelkoobchodFlags::Morvane);
    form.podMorvane = false; // back as it was shown: the stored bits
    EXPECT_EQ(form.current().output_flags(), 3);
    form.tyden = 2;
    EXPECT_EQ(form.current().tyden(), 2);

    // The firm's wholesaler switched off loses the flag; key, position and enabled never change.
    VelkoobchodForm firm = VelkoobchodForm::of(stored.copyWith({.output_flags = 1}), {});
    // Flags of exactly 1 show the box ticked. Unticking it clears the flags to 0, while the edited
    // margin goes through.
    EXPECT_TRUE(firm.shownPodMorvane());
    firm.podMorvane = false;
    firm.marze = 20;
    const Velkoobchod edited = firm.current();
    EXPECT_EQ(edited.output_flags(), 0);
    EXPECT_EQ(edited.marze(), 20);
    // Key, position and enabled come from the stored row whatever the form holds.
    EXPECT_EQ(std::tuple(edited.id(), edited.priorita(), edited.enabled()), std::tuple(7, 4, 1));
}

TEST(VelkoobchodEditor, LeavingAsksOnlyAfterAChangeAndStaysUnlessTheAnswerIsYes) {
    test::ScriptedDialogs dialogs;
    // Logic without a screen. The signals tell the page to leave, to stay, or to close with the
    // saved row.
    ui::VelkoobchodEditorLogic editor;
    editor.setDialogs(&dialogs);
    editor.setVelkoobchod(ui::velkoobchodToVariant(voRow(5, "Makro").copyWith({.marze = 10, .tyden = 8})));
    QSignalSpy left(&editor, &ui::VelkoobchodEditorLogic::leaveAllowed);
    QSignalSpy stays(&editor, &ui::VelkoobchodEditorLogic::keepEditing);
    QSignalSpy closed(&editor, &ui::VelkoobchodEditorLogic::closeRequested);

    // With nothing changed, leaving emits leaveAllowed at once and asks no dialog.
    editor.leave();
    EXPECT_EQ(left.count(), 1);
    EXPECT_TRUE(dialogs.requests.isEmpty());

    // Scripted answers are consumed in order; this one goes to the margin dialog opened by
    // pickMarze.
    dialogs.answer(QVariant(qint64(15))); // the margin dialog
    editor.pickMarze();
    settle();
    EXPECT_EQ(editor.marzeText(), "15%");
    // After a change, leaving asks a confirmation. The answer false emits keepEditing and does not
    // allow leaving.
    dialogs.answer(QVariant(false));
    editor.leave();
    settle();
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[1].args.value("title"), "Velkoobchod byl změněn");
    EXPECT_EQ(dialogs.requests[1].args.value("yesLabel"), "Ano, zahodit změny & odejít!");
    EXPECT_EQ(stays.count(), 1);
    EXPECT_EQ(left.count(), 1);
    // The answer true lets the page leave, while the edit stays in the form.
    dialogs.answer(QVariant(true));
    editor.leave();
    settle();
    EXPECT_EQ(left.count(), 2);

    // save asks nothing and emits closeRequested carrying the edited row as a variant: margin 15
    // and the untouched day 8.
    editor.save();
    ASSERT_EQ(closed.count(), 1);
    const auto saved = ui::velkoobchodFromVariant(closed[0][0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, voRow(5, "Makro").copyWith({.marze = 15, .tyden = 8}));
}

} // namespace
