#pragma once

typedef struct _WebKitUserContentManager WebKitUserContentManager;

// Nothing is dragged out of its place in the pane: not a link, a picture or selected text, in any
// frame. A drag would hold the pointer with a picture of its own until a button is let go, which
// on a loaded machine can come before the drag has begun, and the visitor's next touch would only
// drop it; dropped on the page, it fills a field with an address or takes the pane to it. The drag
// is refused where the engine begins it, in a script world of the pane's own, ahead of any script
// of the page, which never hears of it.
void InstallPaneDragGuard(WebKitUserContentManager* content);
