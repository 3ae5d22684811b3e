/*
 * Installs a message-box icon callback that maps the error, information and question kinds to
 * named pictures; other kinds yield an empty bitmap.
 */
#include "artwork/MessageIcons.h"

#include "artwork/Artwork.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TMessageForm.h"

namespace Artwork {

void UseForMessageBoxes() {
  TMessageForm::SetIcons([](unsigned icon) {
    const char* name = icon == MB_ICONERROR         ? "MsgBox.Error"
                       : icon == MB_ICONINFORMATION ? "MsgBox.Information"
                       : icon == MB_ICONQUESTION    ? "MsgBox.Question"
                                                    : nullptr;
    // Checking Has first keeps Get from throwing.
    return name && Has(name) ? Get(name) : TBitmap();
  });
}

} // namespace Artwork
