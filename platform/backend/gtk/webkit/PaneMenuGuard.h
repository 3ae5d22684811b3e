#pragma once

// The engine puts widgets of its own inside the view: the script dialogs (alert, confirm,
// prompt) with their labels, text field and buttons. GTK gives such widgets context menus of
// their own (Cut, Copy, Paste, Insert Emoji) that open as windows outside the pane. Once this is
// installed, no widget inside a web view opens one, by the right button or by the keyboard; the
// view itself and the <select> drop-down lists are left alone.
void InstallPaneMenuGuard();
