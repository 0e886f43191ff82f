import QtQuick
import Tarvik.Orders

// The products of one category of the order's catalogue: a real category's, the custom products
// (-1, each editable in the custom product editor) or the history (-2, with its headings and usual
// quantities). A category the catalogue lacks shows no products.
VyrobekListView {
    objectName: "kategorieVyrobky"
}
