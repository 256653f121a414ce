#pragma once
// Look-ups over a configuration document that validation repeats for every item, each built
// once and then answered without walking the lists again: the outputs of sensors and
// calculations by tag, code and device output id, the sensors and calculations by id, and how
// many outputs an input pattern accepts. Ids are kept as they stand and hashed and compared
// ignoring case, as zel::SameId compares them.
//
// A batch of checks over a document that does not change meanwhile (a whole-document
// validation) opens a DocumentIndexScope: each part is built on first use and kept until the
// scope ends. The checks never change what the index holds (item ids and drivers, output ids,
// tags, codes and device output ids), so it stays true for the whole batch. A check outside a
// scope builds the part it needs for itself, or walks the lists.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TZelConfigXml;
class TZelInternalOutput;
class TZelSensor;
class TZelCalculation;

namespace zel {

// What another output of the document already holds of an output's keys.
struct OutputClashes {
    bool Tag = false;       // its Name, ignoring case
    bool Code = false;      // its Code, ignoring case
    bool OutputId = false;  // its OutputId, exactly; an empty OutputId never clashes
};

class DocumentIndex {
public:
    explicit DocumentIndex(const TZelConfigXml& document);
    ~DocumentIndex();
    DocumentIndex(const DocumentIndex&) = delete;
    DocumentIndex& operator=(const DocumentIndex&) = delete;

    const TZelConfigXml& Document() const { return document_; }

    // The keys of `output` held by any other output of every sensor and every calculation of
    // every list of the document. `output` itself may be in the document or not (a copy a
    // dialog edits is compared with every output of the document).
    OutputClashes ClashesOf(const TZelInternalOutput& output);

    // The first sensor (calculation) of the document's first list whose Id equals `id`
    // ignoring case; null when there is none. `id` is compared as it stands.
    const TZelSensor* FindSensor(std::string_view id);
    const TZelCalculation* FindCalculation(std::string_view id);

    // How many outputs of the document the internal-input pattern accepts (as
    // zel::ForEachAcceptedOutput visits them); counted once per pattern and remembered.
    int AcceptedOutputCount(const std::string& pattern);

private:
    struct Parts;
    const TZelConfigXml& document_;
    std::unique_ptr<Parts> parts_;
};

// The index of the innermost DocumentIndexScope when it indexes the working document
// (model/WorkingDocument.h); null otherwise.
DocumentIndex* ScopedDocumentIndex();

// DocumentIndex::ClashesOf over the working document: through the scoped index, else through
// one built for this check; no clash when there is no working document.
OutputClashes OutputClashesInWorkingDocument(const TZelInternalOutput& output);

// How many surveys of a document's outputs this thread has made: a batch of checks that holds
// one scope makes at most one, however many outputs it checks.
std::size_t OutputSurveyCount();

// Keeps an index of `document` for the checks run until the scope ends (scopes nest).
class DocumentIndexScope {
public:
    explicit DocumentIndexScope(const TZelConfigXml& document);
    ~DocumentIndexScope();
    DocumentIndexScope(const DocumentIndexScope&) = delete;
    DocumentIndexScope& operator=(const DocumentIndexScope&) = delete;

private:
    DocumentIndex index_;
    DocumentIndex* previous_;
};

}  // namespace zel
