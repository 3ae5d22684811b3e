/*
 * Creates the pane's engine through the form's native window the first time a page is to be shown,
 * and forwards the engine's notices to the On... handlers. Queries and commands made before the
 * engine exists do nothing or return an empty answer. Place keeps the engine's view over the
 * pane's rectangle in form coordinates, with the pane's visibility.
 */
#include "platform/ui/TWebBrowser.h"

#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

TWebBrowser::TWebBrowser(TWinControl* parent) : TWinControl(parent) { SetTabStop(true); }

TWebBrowser::~TWebBrowser() = default;

void TWebBrowser::ViewNeeded() {
  TForm* form = ParentForm();
  // Nothing happens without a form or once the engine exists; the form gets its handle first
  // because its window makes the engine.
  if (view_ || !form) return;
  form->HandleNeeded();
  TWebViewEvents events;
  // The handlers are read when the engine fires, so ones assigned after creation still run.
  events.NewWindow = [this](const std::string& url, bool& cancel) {
    if (OnNewWindow2) OnNewWindow2(this, url, cancel);
  };
  events.DocumentComplete = [this](const std::string& url) {
    if (OnDocumentComplete) OnDocumentComplete(this, url);
  };
  events.ProcessCrashed = [this] {
    if (OnProcessCrashed) OnProcessCrashed(this);
  };
  events.LoadFailed = [this](const std::string& url, TLoadError error) {
    if (OnLoadFailed) OnLoadFailed(this, url, error);
  };
  events.NetworkAvailable = [this] {
    if (OnNetworkAvailable) OnNetworkAvailable(this);
  };
  view_ = form->Window()->CreateWebView(*this, std::move(events));
  // The view is placed at once, as no bounds change may follow to do it.
  Place();
}

void TWebBrowser::Navigate(const std::string& url) {
  ViewNeeded();
  if (view_) view_->Navigate(url);
}

void TWebBrowser::GoBack() {
  if (view_) view_->GoBack();
}

void TWebBrowser::Refresh() {
  if (view_) view_->Refresh();
}

bool TWebBrowser::Busy() const { return view_ && view_->Busy(); }

void TWebBrowser::Stop() {
  if (view_) view_->Stop();
}

std::string TWebBrowser::LocationURL() const { return view_ ? view_->LocationURL() : std::string(); }

bool TWebBrowser::HasHtmlDocument() const { return view_ && view_->HasHtmlDocument(); }

bool TWebBrowser::ActiveElementHref(std::string& href) const { return view_ && view_->ActiveElementHref(href); }

void TWebBrowser::FocusDocument() {
  if (!view_) return;
  view_->FocusDocument();
  // The keys go to the window with the input focus, which no window manager may be there to
  // hand over. A modal form of the program's own keeps it.
  TForm* form = ParentForm();
  // The form's window is activated only when the view's window lacks the focus, the form is shown
  // and no modal form is up.
  if (!view_->WindowActive() && form && form->Window() && form->Visible() && !(Application && Application->ModalForm()))
    form->Window()->Activate();
}

void TWebBrowser::ShowLocalPage(const std::string& url, const std::string& html) {
  ViewNeeded();
  if (view_) view_->ShowLocalPage(url, html);
}

HWND TWebBrowser::Handle() const { return view_ ? view_->Handle() : 0; }

bool TWebBrowser::IsDescendant(HWND window) const { return view_ && window && view_->IsDescendant(window); }

void TWebBrowser::BoundsChanged() {
  TWinControl::BoundsChanged();
  Place();
}

void TWebBrowser::CMVisibleChanged() {
  TWinControl::CMVisibleChanged();
  Place();
}

void TWebBrowser::Place() {
  if (!view_) return;
  view_->SetBounds(Bounds(ClientToForm({0, 0}).X, ClientToForm({0, 0}).Y, Width(), Height()));
  view_->SetVisible(Showing());
}

// The engine's view covers the pane; until it exists the pane shows the window colour.
void TWebBrowser::PaintWindow(TCanvas& canvas) {
  canvas.Brush.Color = clWindow;
  canvas.FillRect(ClientRect());
}
