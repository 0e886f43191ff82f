// The application state and its holders come here; the library exists so that the layers link in order.
namespace app {
int linkAnchor = 0;
} // namespace app
