import QtQuick
import QtQuick.Controls
import Tarvik.Appearance
import Tarvik.Controls
import Tarvik.Navigation
import Tarvik.State
import Tarvik.Theme

// "Nastavení vzhledu": the view settings of AppCubit, each changed on its own; two columns on a wide body.
TarvikPage {
    id: page
    objectName: "nastaveniVzhleduPage"
    title: "Nastavení vzhledu"

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ListScrollbar {}

        Item {
            id: body
            objectName: "vzhledBody"
            width: scroll.width
            height: groups.height + 40

            readonly property bool twoColumns: NastaveniVzhledu.twoColumns(width)

            Grid {
                id: groups
                objectName: "vzhledGroups"
                columns: body.twoColumns ? 2 : 1
                width: NastaveniVzhledu.contentWidth(body.width)
                x: (body.width - width) / 2
                readonly property real columnWidth: body.twoColumns ? width / 2 : width

                Column {
                    id: groupA
                    objectName: "vzhledGroupA"
                    width: groups.columnWidth

                    SectionHeader { text: "Obecné" }
                    Item {
                        width: parent.width
                        height: Math.max(themeLabel.implicitHeight, themeSegments.implicitHeight) + 16
                        Text {
                            id: themeLabel
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.right: themeSegments.left
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Vzhled programu"
                            font: Theme.bodyLarge
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                        }
                        SegmentedButton {
                            id: themeSegments
                            objectName: "themeSegments"
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: implicitWidth
                            labels: NastaveniVzhledu.themeLabels
                            selectedIndex: NastaveniVzhledu.themeSegment(AppCubit.appTheme)
                            onChosen: (index) => AppCubit.setAppTheme(NastaveniVzhledu.themeAt(index))
                        }
                    }
                    SwitchTile {
                        objectName: "showHelpIcon"
                        width: parent.width
                        title: "Tlačítko nápovědy"
                        subtitle: "Zobrazovat tlačítko nápovědy."
                        checked: AppCubit.showHelpIcon
                        onToggledTo: (value) => AppCubit.setShowHelpIcon(value)
                    }
                    SectionHeader { text: "Seznam karet" }
                    SwitchTile {
                        objectName: "showQuickObjednavka"
                        width: parent.width
                        title: "Tlačítko rychlé objednávky"
                        subtitle: "Zobrazovat tlačítko vytvoření nové objednávky na seznamu karet."
                        checked: AppCubit.showQuickObjednavka
                        onToggledTo: (value) => AppCubit.setShowQuickObjednavka(value)
                    }
                    SwitchTile {
                        objectName: "showQuickPoznamka"
                        width: parent.width
                        title: "Tlačítko rychlé upomínky"
                        subtitle: "Zobrazovat tlačítko vytvoření nové upomínky na seznamu karet."
                        checked: AppCubit.showQuickPoznamka
                        onToggledTo: (value) => AppCubit.setShowQuickPoznamka(value)
                    }
                }

                Column {
                    id: groupB
                    objectName: "vzhledGroupB"
                    width: groups.columnWidth

                    SectionHeader { text: "Předvolby" }
                    SegmentedButton {
                        objectName: "presetSegments"
                        x: 16
                        width: parent.width - 32
                        labels: NastaveniVzhledu.presetLabels
                        selectedIndex: AppCubit.activePreset
                        emptySelectionAllowed: true
                        onChosen: (index) => {
                            if (index >= 0)
                                AppCubit.applyPreset(index)
                        }
                    }
                    Text {
                        x: 16
                        width: parent.width - 32
                        topPadding: 8
                        text: "Starý program: seznam kategorií a pořadí jako v TO, tlačítka akcí v záhlaví karty. Tarvik2: výchozí nastavení."
                        font: Theme.bodySmall
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    SectionHeader { text: "Zobrazení" }
                    Choice {
                        objectName: "objedLayout"
                        width: parent.width
                        title: "Vzhled dialogu objednávky"
                        subtitle: "Dlaždice kategorií se hodí na dotykový displej, seznam kategorií vlevo na široké okno s myší. Automaticky podle zařízení."
                        labels: NastaveniVzhledu.objedLayoutLabels
                        selectedIndex: AppCubit.objedLayout
                        onChosen: (index) => AppCubit.setObjedLayout(index)
                    }
                    Choice {
                        objectName: "kartaActions"
                        width: parent.width
                        title: "Karta: tlačítka akcí"
                        subtitle: "Nová objednávka, Nová upomínka a Historie: jako plovoucí tlačítka vpravo dole, nebo jako ikony v záhlaví karty vedle jejích údajů."
                        labels: NastaveniVzhledu.kartaActionsLabels
                        selectedIndex: AppCubit.kartaActions
                        onChosen: (index) => AppCubit.setKartaActions(index)
                    }
                    Choice {
                        objectName: "listStyle"
                        width: parent.width
                        title: "Seznamy"
                        labels: NastaveniVzhledu.listStyleLabels
                        selectedIndex: AppCubit.listStyle
                        onChosen: (index) => AppCubit.setListStyle(index)
                    }
                    SectionHeader { text: "Řazení" }
                    Choice {
                        objectName: "katSort"
                        width: parent.width
                        title: "Řazení kategorií"
                        labels: NastaveniVzhledu.katSortLabels
                        selectedIndex: AppCubit.katSortByTo ? 1 : 0
                        onChosen: (index) => AppCubit.setKatSortByTo(index === 1)
                    }
                    Choice {
                        objectName: "vyrSort"
                        width: parent.width
                        title: "Řazení výrobků"
                        labels: NastaveniVzhledu.vyrSortLabels
                        selectedIndex: AppCubit.vyrSort
                        onChosen: (index) => AppCubit.setVyrSort(index)
                    }
                }
            }
        }
    }
}
