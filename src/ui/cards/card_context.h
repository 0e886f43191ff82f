#pragma once

class AppShell;
class QObject;

namespace ui {

class Dialogs;
class Pages;

// What the card screens reach through the engine that shows them; each nullptr outside an engine.
Pages* pagesOf(QObject* object);
Dialogs* dialogsOf(QObject* object);
AppShell* shellOf(QObject* object);

} // namespace ui
