#pragma once
// The note under device text edits that says why a keystroke was refused (see DeviceTextEdit.h).
// It stands in a room of its own in the layout that holds its edits, right below them, which
// keeps the height of the longest reason the note may give while one of its edits refuses and
// is shown: a reason is read whole, and nothing below the note moves when a reason appears or
// goes. The edits of one grid row share one note as wide as the row (a wide note takes fewer
// lines); it shows the last refusal among them until the edit it speaks for changes its text,
// which an edit does only to a text it accepts.

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QEvent;
class QLineEdit;
class QObject;

namespace zel {

class RefusalNoteLabel final : public QLabel {
    Q_OBJECT
public:
    // Hidden until it has a reason to give; `room` holds it in the layout (see Under()).
    explicit RefusalNoteLabel(QWidget* room);

    // The note of `edit`; null when it has none.
    static RefusalNoteLabel* Of(const QLineEdit& edit);
    // The note of `edit`, made and placed under it the first time; null when the layout that
    // holds the edit has no place right below it.
    static RefusalNoteLabel* Under(QLineEdit& edit);

    // Whether `edit` refuses with this note from now on (its limit was set anew); a reason it
    // gave before no longer holds.
    void Serve(QLineEdit& edit, bool refuses);
    // Shows why `edit` refused a keystroke.
    void Say(const QLineEdit& edit, const QString& reason);

    // The width below which the layout that holds the note would not make it (at least that
    // of a few lines of text is kept).
    void SetLeastWidth(int width);

    bool hasHeightForWidth() const override { return true; }
    // The height of the longest reason wrapped at `width`, whatever the note shows now.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Field {
        QPointer<QLineEdit> Edit;
        bool Refuses = false;
    };

    // Shows the room while an edit that refuses is shown; hides it and the note otherwise.
    void KeepRoom();
    void Clear(const QLineEdit& edit);
    void Measured();
    int LeastWidth() const;

    std::vector<Field> fields_;
    QPointer<const QLineEdit> speaker_;
    QStringList reasons_;
    int layoutWidth_ = 0;
    mutable int measuredWidth_ = -1;
    mutable int measuredHeight_ = 0;
};

}  // namespace zel
