#pragma once
// Whether the configuration holds edits that leaving it would lose, and what leaving then asks.
// Edits count from the moment the document was last kept: loaded from a file, read from a
// device, made empty, saved to a file or written to a device. The document is compared as it
// would be saved, so an edit undone by hand (or by a cancelled page) is no change; what is kept
// of it is a digest, not the text, which at a large configuration runs to tens of megabytes.
//
//     zel::UnsavedChanges unsaved;
//     unsaved.MarkClean(document);              // after a load, read, save or write
//     ...
//     if (unsaved.Pending(document)) ...        // ask before leaving

#include <array>
#include <cstddef>

class TZelConfigXml;

namespace zel {

// A digest of the document as a configuration file would hold it (a cryptographic hash of the
// text, so two texts that differ never meet in practice).
using DocumentDigest = std::array<unsigned char, 32>;
DocumentDigest DigestOf(const TZelConfigXml& document);
// How many documents this thread has digested: each is a whole serialisation of the document.
std::size_t DocumentDigestCount();

class UnsavedChanges {
public:
    // Nothing kept yet: as if an empty text had been.
    UnsavedChanges();

    // The document as it stands is the kept one.
    void MarkClean(const TZelConfigXml& document);
    // The document counts as changed until it is next kept, whatever it then holds: it was
    // read otherwise than its file holds it.
    void MarkChanged() { changed_ = true; }
    // Whether the document differs from the kept one. A document with no device type holds
    // nothing that could be lost (an empty configuration, or what a failed read left).
    bool Pending(const TZelConfigXml& document) const;

    // For its scope: what the window's own rebuilds do to a document without unsaved changes
    // (defaults filled in, names taken from the catalogue, parameters ordered by it) is no edit
    // of the user's, so the document stays without them. A rebuild run inside another one is
    // part of it: only the outermost compares the document, once when it opens and, when
    // nothing was unsaved then, keeps it once when it closes.
    class Rebuild {
    public:
        Rebuild(UnsavedChanges& changes, const TZelConfigXml* document)
            : Rebuild(changes, document,
                      changes.openRebuilds_ == 0 && document != nullptr &&
                          !changes.Pending(*document)) {}
        // The rebuilds that show a document kept as it stands (one just loaded): nothing is
        // compared, and the document as shown is kept when the scope ends.
        struct ShowingKept {};
        Rebuild(UnsavedChanges& changes, const TZelConfigXml* document, ShowingKept)
            : Rebuild(changes, document, document != nullptr) {}
        ~Rebuild() {
            --changes_.openRebuilds_;
            if (keep_) changes_.MarkClean(*document_);
        }
        Rebuild(const Rebuild&) = delete;
        Rebuild& operator=(const Rebuild&) = delete;

    private:
        Rebuild(UnsavedChanges& changes, const TZelConfigXml* document, bool keep)
            : changes_(changes), document_(document), keep_(keep) {
            ++changes_.openRebuilds_;
        }

        UnsavedChanges& changes_;
        const TZelConfigXml* document_;
        bool keep_;
    };

private:
    DocumentDigest clean_{};
    bool changed_ = false;  // MarkChanged since the last MarkClean
    int openRebuilds_ = 0;
};

// The answers to "SAVE_CONFIG_CHANGES" when a way out of the configuration would drop edits.
enum class SaveAnswer { Yes, No, Cancel };

// Where a way out of the configuration pages (or the save page) leads.
enum class LeaveStep {
    Leave,     // on as the button goes
    SavePage,  // the save page, where the configuration can be saved or written
    Stay,      // nothing happens
};

// Without unsaved changes the way out leads on without a question; with them `ask` is called
// once: Yes shows the save page, No leads on (the edits stay in the document until it is
// replaced), Cancel stays.
template <class Ask>
LeaveStep DecideLeave(bool unsaved, Ask ask) {
    if (!unsaved) return LeaveStep::Leave;
    switch (ask()) {
        case SaveAnswer::Yes:
            return LeaveStep::SavePage;
        case SaveAnswer::No:
            return LeaveStep::Leave;
        case SaveAnswer::Cancel:
            break;
    }
    return LeaveStep::Stay;
}

}  // namespace zel
