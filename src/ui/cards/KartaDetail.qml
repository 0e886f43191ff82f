pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tarvik.Cards
import Tarvik.Controls
import Tarvik.State
import Tarvik.Theme
import Tarvik.Tour

// The customer card: its details, its orders and reminders in two tabs, and its actions as floating
// buttons or as icons in the details card. Embedded beside the card list or inside the card's page.
Item {
    id: detail
    objectName: "kartaDetail"

    property var karta
    property bool embedded: false
    property bool showHelp: AppCubit.showHelpIcon
    readonly property alias logic: logic
    readonly property bool actionsInHeader: AppCubit.kartaActions === Vzhled.KartaActions.vZahlavi
    // The card's tour runs in a scope of its own with its own overlay over the window, as the home
    // screen's overlay stands under the pages.
    readonly property string tourScope: "embedded_pane"

    KartaDetailLogic {
        id: logic
        karta: detail.karta
        embedded: detail.embedded
    }

    // The three card actions: [identifier, icon, label, tooltip, background, foreground, enabled, run]
    readonly property var actions: [
        { id: "new_objed", icon: "note_add", label: "Nová objednávka", tooltip: "Nová Objednávka",
          background: MyColors.warning, foreground: MyColors.onLightFill, enabled: !logic.gone,
          run: () => logic.newObjed(),
          tour: "Tímto tlačítkem vytvoříte novou objednávku pro tuto kartu." },
        { id: "new_pozn", icon: "event", label: "Nová upomínka", tooltip: "Nová upomínka",
          background: MyColors.reminderAction, foreground: MyColors.onColorFill, enabled: !logic.gone,
          run: () => logic.newPozn(),
          tour: "Tímto tlačítkem vytvoříte novou upomínku pro tuto kartu." },
        { id: "historie", icon: "history", label: "Historie", tooltip: "Historie objednávek",
          background: logic.historieEnabled ? MyColors.confirm : MyColors.flagUnset,
          foreground: MyColors.onLightFill, enabled: logic.historieEnabled,
          run: () => logic.openHistorie(),
          tour: logic.historieEnabled
                ? "Tímto tlačítkem zobrazíte historii objednaného zboží zákazníka - seznam výrobků objednaných v posledních objednávkách."
                : "Tímto tlačítkem zobrazíte historii objednaného zboží zákazníka.\n\nNyní je tlačítko neaktivní, protože zákazník zatím nemá žádné potvrzené objednávky." }
    ]

    Rectangle {
        id: detailsCard
        objectName: "detailsCard"
        x: 8
        y: 8
        width: detail.width - 16
        height: Math.max(cardColumn.implicitHeight + 24, detail.actionsInHeader ? 138 + 56 : 0)
        radius: 12
        color: Theme.surfaceContainerLow
        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 1 }

        Column {
            id: cardColumn
            x: 16
            y: 12
            width: parent.width - 32 - (detail.actionsInHeader ? 52 : 0)
            Text {
                objectName: "kartaJmeno"
                width: parent.width - (detail.embedded ? 32 : 0)
                wrapMode: Text.Wrap
                text: logic.jmeno
                font: Theme.titleLarge
                color: Theme.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            DetailsSection {
                width: parent.width
                logic: logic
            }
        }

        IconButton {
            objectName: "kartaEditEmbedded"
            visible: detail.embedded
            enabled: !logic.gone
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            width: 36
            height: 36
            padding: 0
            iconSize: 20
            iconName: "edit"
            tooltip: "Upravit Kartu"
            onClicked: logic.editKarta()
        }

        Column {
            visible: detail.actionsInHeader
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            spacing: 6
            Repeater {
                model: detail.actionsInHeader ? detail.actions : []
                delegate: Button {
                    id: headerAction
                    required property var modelData
                    objectName: "headerAction_" + modelData.id
                    width: 40
                    height: 40
                    padding: 0
                    topInset: 0
                    bottomInset: 0
                    leftInset: 0
                    rightInset: 0
                    enabled: modelData.enabled
                    hoverEnabled: true
                    Accessible.name: modelData.tooltip
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.tooltip
                    ToolTip.delay: 500
                    background: Rectangle {
                        radius: 8
                        color: headerAction.modelData.background
                        StateLayer {
                            anchors.fill: parent
                            radius: 8
                            control: headerAction
                            tint: headerAction.modelData.foreground
                        }
                    }
                    contentItem: Icon {
                        name: headerAction.modelData.icon
                        size: 22
                        color: headerAction.modelData.foreground
                    }
                    onClicked: modelData.run()
                    TourTarget {
                        key: "karta_" + headerAction.modelData.id
                        scope: detail.tourScope
                        item: headerAction
                        text: headerAction.modelData.tour
                    }
                }
            }
        }
    }

    Rectangle {
        id: tabStrip
        anchors.top: detailsCard.bottom
        anchors.topMargin: 8
        width: detail.width
        height: tabs.height
        color: Theme.appBarBackground

        TabBar {
            id: tabs
            objectName: "kartaTabs"
            width: parent.width
            background: Item {}
            Material.accent: Theme.tabIndicator
            Repeater {
                model: [{ icon: "note", text: "Objednávky" }, { icon: "event_note", text: "Upomínky" }]
                delegate: TabButton {
                    id: tab
                    required property var modelData
                    objectName: "kartaTab_" + modelData.text
                    Accessible.name: modelData.text
                    readonly property color tone: checked ? Theme.tabLabel : Theme.tabUnselectedLabel
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            Icon { name: tab.modelData.icon; color: tab.tone; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: tab.modelData.text
                                font: Theme.labelLarge
                                color: tab.tone
                            }
                        }
                    }
                }
            }
        }
        TourTarget {
            key: "karta_tabs"
            scope: detail.tourScope
            item: tabStrip
            text: "Zde můžete vybrat jestli chcete pro danou kartu zobrazit seznam objednávek, nebo seznam upomínek."
        }
    }

    Item {
        id: lists
        anchors.top: tabStrip.bottom
        anchors.bottom: parent.bottom
        width: detail.width
        clip: true
        TourTarget {
            key: "karta_list"
            scope: detail.tourScope
            item: lists
            text: "Zde se potom zobrazuje seznam všech objednávek / upomínek."
        }

        ObjedList {
            anchors.fill: parent
            visible: tabs.currentIndex === 0
            logic: logic
            tourScope: detail.tourScope
        }
        PoznList {
            anchors.fill: parent
            visible: tabs.currentIndex === 1
            logic: logic
            tourScope: detail.tourScope
        }
    }

    FabGroup {
        id: fabs
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        maxWidth: detail.width
        leadingWidth: 88
        reserve: 0
        collapsible: true
        leading: detail.showHelp ? helpHolder : null

        FabItem {
            id: fabObjed
            objectName: "fab_new_objed"
            visible: !detail.actionsInHeader
            heroTag: "new_objed"
            iconName: "note_add"
            label: "Nová objednávka"
            tooltip: "Nová Objednávka"
            backgroundColor: MyColors.warning
            foregroundColor: MyColors.onLightFill
            enabled: !logic.gone
            onClicked: logic.newObjed()
            TourTarget { key: "karta_new_objed"; scope: detail.tourScope; item: fabObjed; shape: TourTarget.Stadium
                         text: detail.actions[0].tour }
        }
        FabItem {
            id: fabPozn
            objectName: "fab_new_pozn"
            visible: !detail.actionsInHeader
            heroTag: "new_pozn"
            iconName: "event"
            label: "Nová upomínka"
            tooltip: "Nová upomínka"
            backgroundColor: MyColors.reminderAction
            foregroundColor: MyColors.onColorFill
            enabled: !logic.gone
            onClicked: logic.newPozn()
            TourTarget { key: "karta_new_pozn"; scope: detail.tourScope; item: fabPozn; shape: TourTarget.Stadium
                         text: detail.actions[1].tour }
        }
        FabItem {
            id: fabHistorie
            objectName: "fab_historie"
            visible: !detail.actionsInHeader
            heroTag: "historie"
            iconName: "history"
            label: "Historie"
            tooltip: "Historie objednávek"
            backgroundColor: MyColors.confirm
            foregroundColor: MyColors.onLightFill
            enabled: logic.historieEnabled
            onClicked: logic.openHistorie()
            TourTarget { key: "karta_historie"; scope: detail.tourScope; item: fabHistorie; shape: TourTarget.Stadium
                         text: detail.actions[2].tour }
        }
    }

    Item {
        id: helpHolder
        visible: detail.showHelp
        width: 88
        height: 56
        RoundButton {
        objectName: "kartaHelp"
        x: 32
        width: 56
        height: 56
        Material.background: MyColors.helpButton
        Material.elevation: 6
        contentItem: Icon {
            name: "help"
            color: MyColors.onColorFill
        }
        Accessible.name: "Nápověda"
        ToolTip.visible: hovered
        ToolTip.text: "Nápověda"
        ToolTip.delay: 500
        onClicked: detail.startTour()
        }
    }

    Item {
        parent: detail.Overlay.overlay
        anchors.fill: parent
        visible: detail.visible
        z: 150
        TourOverlay {
            objectName: "kartaTourOverlay"
            anchors.fill: parent
            scope: Tours.scope(detail.tourScope)
        }
    }

    function startTour() {
        const scope = Tours.scope(tourScope)
        if (scope)
            scope.start(logic.tourSteps(tabs.currentIndex))
    }
}
