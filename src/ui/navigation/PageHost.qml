pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tarvik.Navigation

// The page stack: opens a page for every push the Navigator is asked for and reports to it when
// that page has left the stack.
StackView {
    id: stack

    // Route to the address of its page file; the window names the program's pages.
    property var routes: ({})
    // The screen under every page (the root screen); empty shows nothing.
    property url rootSource

    initialItem: rootPage

    Component {
        id: rootPage
        Loader {
            focus: true
            source: stack.rootSource
        }
    }

    Connections {
        target: Navigator
        function onPushRequested(id, route, args) { stack.openPage(id, route, args) }
        function onPopRequested() {
            if (stack.depth > 1)
                (stack.currentItem as TarvikPage).back()
        }
    }

    function openPage(id, route, args) {
        const file = routes[route]
        if (file === undefined) {
            console.warn("PageHost: no page for the route " + route)
            Navigator.closed(id, undefined, false)
            return
        }
        const page = stack.push(Qt.resolvedUrl(file), { args: args })
        if (!page || page.finished === undefined) {
            console.warn("PageHost: the page of the route " + route + " did not load")
            if (page)
                stack.pop()
            Navigator.closed(id, undefined, false)
            return
        }
        let reported = false
        const scope = page.pageScope
        const report = (result, hasResult) => {
            // A page torn down with the window has its scope half destroyed: nothing to close then.
            if (scope && scope.closed === false)
                scope.close()
            if (reported)
                return
            reported = true
            Navigator.closed(id, result, hasResult)
        }
        page.finished.connect((result, hasResult) => {
            if (reported)
                return
            report(result, hasResult)
            if (stack.currentItem === page)
                stack.pop()
            else
                stack.pop(stack.get(page.StackView.index - 1))
        })
        // Pages taken off with others below them close without a result.
        page.StackView.removed.connect(() => report(undefined, false))
        page.forceActiveFocus()
    }

    onCurrentItemChanged: {
        if (currentItem)
            currentItem.forceActiveFocus()
    }
}
