#pragma once
// One page of the main window's navControl. A page builds its widgets in code with layouts,
// sets every caption in Retranslate() from its own table of message keys, and follows the
// keyboard rule of its PageId: Return presses the accept button when no focused widget takes
// the key (a focused button takes it, a list takes it as `activated`), Escape presses the
// cancel button where the page table allows it.

#include <QPushButton>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/logic/rules/PageId.h"
#include "ui/CaptionTable.h"

class QAbstractButton;
class QAbstractItemModel;
class QFormLayout;
class QLabel;
class QLayout;

namespace zel {

// The caption of the button that leads back to the main menu, on every page that has one.
inline constexpr const char* kMainMenuKey = "MAIN_MENU_BTN";

class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(PageId id, QWidget* parent = nullptr);

    PageId Id() const { return id_; }
    const PageInfo& Info() const { return InfoOf(id_); }

    // Sets every caption of the page's table from the current language. Pages whose texts
    // also depend on their state override it and call the base first.
    virtual void Retranslate();
    // Drops every row and reference that points into the document or the catalogue; the
    // window calls it before it replaces either.
    virtual void ResetModels() {}
    // What F1 on this page asks the help for.
    virtual std::string HelpKeyword() const;

    // Gives the focus to the page's first control in tab order that can take it.
    void FocusFirstControl();

    // The accept and cancel buttons of the page table (null where the page has none), for the
    // keyboard tests; the window listens to OkPressed and CancelPressed.
    QAbstractButton* AcceptButton() const { return accept_; }
    QAbstractButton* CancelButton() const { return cancel_; }

signals:
    // The page's accept or cancel button was pressed (or Return or Escape pressed it).
    void OkPressed();
    void CancelPressed();

protected:
    // A push button named `name` with the text of `key` as caption (in the caption table).
    // It takes Return itself while it has the focus.
    QPushButton* MakeButton(std::string_view name, std::string_view key);
    // The same button, whose press asks for `intent` of page class P.
    template <class P>
    QPushButton* MakeButton(std::string_view name, std::string_view key, void (P::*intent)()) {
        QPushButton* button = MakeButton(name, key);
        connect(button, &QAbstractButton::clicked, static_cast<P*>(this), intent);
        return button;
    }
    // The accept and cancel buttons the page table names.
    QPushButton* MakeAcceptButton();
    QPushButton* MakeCancelButton();
    // A label named `name` whose text is the text of `key` (in the caption table).
    QLabel* MakeLabel(std::string_view name, std::string_view key);
    // Adds a label or button to the caption table.
    void AddCaption(QWidget* widget, std::string_view key);
    // A text that follows the page's state: shown now and re-derived by Retranslate().
    void SetCaption(QWidget* widget, std::string_view key) { captions_.SetKey(widget, key); }
    void SetCaptionSource(QWidget* widget, CaptionTable::Source source) {
        captions_.SetSource(widget, std::move(source));
    }
    // The title of a column of one of the page's lists.
    void AddColumnTitle(QAbstractItemModel* model, int column, std::string_view key) {
        captions_.AddColumnTitle(model, column, key);
    }

    // Menu pages: a centred column of equally wide buttons (and other widgets) under the top,
    // and the way back in a row at the bottom right.
    void LayOutMenu(std::initializer_list<QWidget*> column, std::initializer_list<QWidget*> bottom);
    // Pages of fields: labelled fields in a form at the top left, the page's buttons in the row
    // at the bottom right.
    static QFormLayout* FieldForm();
    void LayOutFields(QFormLayout* form, std::initializer_list<QWidget*> bottom);
    // The row at the bottom right, for pages that lay out their own content above it.
    static QLayout* BottomRow(std::initializer_list<QWidget*> buttons);
    // Tab order top to bottom, as listed.
    static void ChainTabOrder(const std::vector<QWidget*>& widgets);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* MakeTableButton(const PageButton& button);

    PageId id_;
    QAbstractButton* accept_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    CaptionTable captions_;
};

}  // namespace zel
