import QtQuick

TarvikWindow {
    visible: false
}
