/*
 * Lays out one output's identification, rates, boundaries, factor and offset, and logging in a
 * two-column grid, then fills and shows or hides each control as its editor says. Text edits are
 * limited to the editor's device field sizes. A rate-unit choice refills all four rate lists
 * through the editor, while rate choices go straight into it. Attributes opens TIDAttributesForm
 * on the same output. OK copies every edit back into the editor's fields, runs its Accept and
 * refreshes the rate lists.
 */
#include "dialogs/IDSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "dialogs/ComboBoxes.h"
#include "dialogs/DeviceTextEdit.h"
#include "dialogs/IDAttributesForm.h"
#include "ui/QtText.h"

// The normal-rate label gets no caption key here; ShowEditor gives it the editor's key.
TIDSettingsForm::TIDSettingsForm(QWidget* parent, const zel::Seams& seams, zel::EditContext context,
                                 std::string rowText, bool isSensor, TZelXmlNode& item,
                                 TZelInternalOutput& output, bool loggingAvailable)
    : ItemDialog(parent, seams, "ID_SETTINGS_LBL", "ID_SETTINGS_SCR"),
      TagNameLBL(MakeLabel("TagNameLBL", "TAG_NAME")),
      TagNameEdit(Make<QLineEdit>("TagNameEdit", TagNameLBL)),
      CodeLBL(MakeLabel("CodeLBL", "CODE")),
      CodeEdit(Make<QLineEdit>("CodeEdit", CodeLBL)),
      UnitLBL(MakeLabel("UnitLBL", "UNIT")),
      UnitEdit(Make<QLineEdit>("UnitEdit", UnitLBL)),
      DecimalsLBL(MakeLabel("DecimalsLBL", "DECIMALS")),
      DecimalsEdit(Make<QLineEdit>("DecimalsEdit", DecimalsLBL)),
      IdentifierLBL(MakeLabel("IdentifierLBL", "OUTPUT_IDENTIFIER")),
      IdentifierEdit(Make<QLineEdit>("IdentifierEdit", IdentifierLBL)),
      NormalRateLBL(MakeLabel("NormalRateLBL", zel::NoCaptionKey)),
      NormalRateEdit(Make<QLineEdit>("NormalRateEdit")),
      NormalRateCB(Make<QComboBox>("NormalRateCB")),
      NormalRateTimeCB(Make<QComboBox>("NormalRateTimeCB")),
      AlarmRateLBL(MakeLabel("AlarmRateLBL", "ALARM_SAMPLE_RATE")),
      AlarmRateCB(Make<QComboBox>("AlarmRateCB", AlarmRateLBL)),
      LowBoundaryLBL(MakeLabel("LowBoundaryLBL", "LOW_MEASUREMENT_BOUNDARY")),
      LowBoundaryEdit(Make<QLineEdit>("LowBoundaryEdit", LowBoundaryLBL)),
      AlarmRateTimeCB(Make<QComboBox>("AlarmRateTimeCB")),
      HighBoundaryLBL(MakeLabel("HighBoundaryLBL", "HIGH_MEASUREMENT_BOUNDARY")),
      HighBoundaryEdit(Make<QLineEdit>("HighBoundaryEdit", HighBoundaryLBL)),
      ValueFactorLBL(MakeLabel("ValueFactorLBL", "VALUE_FACTOR")),
      ValueFactorEdit(Make<QLineEdit>("ValueFactorEdit", ValueFactorLBL)),
      ValueOffsetLBL(MakeLabel("ValueOffsetLBL", "VALUE_OFFSET")),
      ValueOffsetEdit(Make<QLineEdit>("ValueOffsetEdit", ValueOffsetLBL)),
      LogParameterCB(MakeCheckBox("LogParameterCB", "LOG_PARAMETER")),
      AttributesButton(MakeButton("AttributesButton", "ATTRIBUTES")),
      editor_(context, item, isSensor, output, loggingAvailable),
      rowText_(std::move(rowText)) {
    LayOut();
    ShowEditor();
    SetTitleSuffix(rowText_);
    SetTabChain();
    Retranslate();
}

void TIDSettingsForm::LayOut() {
    // Two columns of labels over their controls; the tag name spans both.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    // Both columns are at least 160 pixels wide and stretch equally, so the two halves share the
    // width evenly.
    for (int column = 0; column < 2; ++column) {
        grid->setColumnMinimumWidth(column, 160);
        grid->setColumnStretch(column, 1);
    }
    // Each label over its control, a little space below the pair.
    const auto pair = [grid](int row, int column, QLabel* label, QWidget* control) {
        // A null label leaves its cell free, so that a second control can share the pair's slot
        // without a label.
        if (label != nullptr) grid->addWidget(label, row, column);
        grid->addWidget(control, row + 1, column);
        // Each pair takes three rows: label, control and a 6-pixel gap. pair(3, …) uses rows 3, 4
        // and 5, so the next pair starts at 6.
        grid->setRowMinimumHeight(row + 2, 6);
    };
    grid->addWidget(TagNameLBL, 0, 0, 1, 2);
    grid->addWidget(TagNameEdit, 1, 0, 1, 2);
    grid->setRowMinimumHeight(2, 6);
    pair(3, 0, CodeLBL, CodeEdit);
    pair(3, 1, UnitLBL, UnitEdit);
    pair(6, 0, DecimalsLBL, DecimalsEdit);
    pair(6, 1, IdentifierLBL, IdentifierEdit);
    // The normal-rate edit and list share the cell under the label; the edit is hidden unless the
    // editor says the rate is typed, and the list's shown state comes from its choices.
    pair(9, 0, NormalRateLBL, NormalRateEdit);
    pair(9, 0, nullptr, NormalRateCB);
    pair(9, 1, nullptr, NormalRateTimeCB);
    grid->setRowMinimumHeight(11, 12);  // drop-down lists stand closer to what follows
    // The alarm-rate controls and the boundary pair occupy the same cells of rows 12 and 13; their
    // visibility comes from AlarmRateShown with the rate choices, and from BoundariesShown.
    pair(12, 0, AlarmRateLBL, AlarmRateCB);
    pair(12, 1, nullptr, AlarmRateTimeCB);
    pair(12, 0, LowBoundaryLBL, LowBoundaryEdit);
    pair(12, 1, HighBoundaryLBL, HighBoundaryEdit);
    pair(15, 0, ValueFactorLBL, ValueFactorEdit);
    pair(15, 1, ValueOffsetLBL, ValueOffsetEdit);
    // Row 18 follows the factor and offset pair, which takes rows 15 to 17.
    grid->addWidget(LogParameterCB, 18, 0);
    // Left alignment keeps the button at its natural width instead of filling the column.
    grid->addWidget(AttributesButton, 18, 1, Qt::AlignLeft);
    Body()->addLayout(grid);
    Body()->addStretch(1);
}

void TIDSettingsForm::ShowEditor() {
    // The label's caption key and buddy both follow the rate kind: the typed edit when the rate is
    // typed, otherwise the list.
    AddCaption(NormalRateLBL, editor_.NormalRateCaptionKey);
    NormalRateLBL->setBuddy(editor_.NormalRateTyped ? static_cast<QWidget*>(NormalRateEdit)
                                                    : static_cast<QWidget*>(NormalRateCB));

    // Identification.
    zel::LimitToDeviceText(*TagNameEdit, editor_.TagNameSize, editor_.TextsRepeated);
    // Each text field's limit is its device size from the editor; the repeated flag adds the
    // refusal of characters the device's answers cannot carry.
    zel::LimitToDeviceText(*CodeEdit, editor_.CodeSize, editor_.TextsRepeated);
    zel::LimitToDeviceText(*UnitEdit, editor_.UnitSize, editor_.TextsRepeated);
    // One character and its end.
    zel::LimitToDeviceText(*IdentifierEdit, 2, editor_.TextsRepeated);
    // setText bypasses the validators installed above, so an editor value is shown as it is even
    // when it breaks the limit.
    TagNameEdit->setText(zel::Q(editor_.TagName));
    CodeEdit->setText(zel::Q(editor_.Code));
    UnitEdit->setText(zel::Q(editor_.Unit));
    IdentifierEdit->setText(zel::Q(editor_.Identifier));
    DecimalsEdit->setText(zel::Q(editor_.Decimals));
    // The identifier's label and edit hide together.
    IdentifierLBL->setHidden(!editor_.IdentifierShown);
    IdentifierEdit->setHidden(!editor_.IdentifierShown);

    // Rates, boundaries, factor and offset.
    NormalRateEdit->setText(zel::Q(editor_.NormalRateText));
    // The typed edit is hidden when the rate comes from the list, and is disabled when rates are
    // not editable.
    NormalRateEdit->setHidden(!editor_.NormalRateTyped);
    NormalRateEdit->setEnabled(editor_.RatesEditable);
    // The alarm-rate list's own shown state comes from FillCombo, which is given no label here, so
    // the label is hidden on the editor's flag.
    AlarmRateLBL->setHidden(!editor_.AlarmRateShown);
    // All four lists are filled before any handler is connected.
    ShowRates();
    // A unit choice goes through a handler that refills the lists; a rate choice only records the
    // index in the editor.
    zel::OnUserChoice(*NormalRateTimeCB, this, [this] { NormalRateTimeCBChange(); });
    zel::OnUserChoice(*AlarmRateTimeCB, this, [this] { AlarmRateTimeCBChange(); });
    zel::OnUserChoice(*NormalRateCB, this,
                      [this] { editor_.NormalRate.ChooseRate(NormalRateCB->currentIndex()); });
    zel::OnUserChoice(*AlarmRateCB, this,
                      [this] { editor_.AlarmRate.ChooseRate(AlarmRateCB->currentIndex()); });
    // Boundary labels and edits hide together on one flag.
    for (QWidget* widget :
         {static_cast<QWidget*>(LowBoundaryLBL), static_cast<QWidget*>(LowBoundaryEdit),
          static_cast<QWidget*>(HighBoundaryLBL), static_cast<QWidget*>(HighBoundaryEdit)})
        widget->setHidden(!editor_.BoundariesShown);
    LowBoundaryEdit->setText(zel::Q(editor_.LowBoundary));
    HighBoundaryEdit->setText(zel::Q(editor_.HighBoundary));
    // Factor and offset labels and edits hide together on one flag.
    for (QWidget* widget :
         {static_cast<QWidget*>(ValueFactorLBL), static_cast<QWidget*>(ValueFactorEdit),
          static_cast<QWidget*>(ValueOffsetLBL), static_cast<QWidget*>(ValueOffsetEdit)})
        widget->setHidden(!editor_.FactorShown);
    ValueFactorEdit->setText(zel::Q(editor_.Factor));
    ValueOffsetEdit->setText(zel::Q(editor_.Offset));

    // Logging and attributes.
    LogParameterCB->setChecked(editor_.Logged);
    // The log box keeps its value while hidden, and TryAccept still hands it to the editor.
    LogParameterCB->setHidden(!editor_.LogShown);
    AttributesButton->setHidden(!editor_.AttributesShown);
    connect(AttributesButton, &QPushButton::clicked, this, &TIDSettingsForm::AttributesButtonClick);
}

// Refills all four lists from the editor; each rate list is filled after its unit, whose choice
// decides the rates offered.
void TIDSettingsForm::ShowRates() {
    zel::FillCombo(*NormalRateTimeCB, editor_.NormalRate.Unit);
    zel::FillCombo(*NormalRateCB, editor_.NormalRate.Rate);
    zel::FillCombo(*AlarmRateTimeCB, editor_.AlarmRate.Unit);
    zel::FillCombo(*AlarmRateCB, editor_.AlarmRate.Rate);
}

// A new unit can change both the offered rates and the chosen one, so the lists are shown again
// from the editor.
void TIDSettingsForm::NormalRateTimeCBChange() {
    editor_.NormalRate.ChooseUnit(NormalRateTimeCB->currentIndex());
    ShowRates();
}

void TIDSettingsForm::AlarmRateTimeCBChange() {
    editor_.AlarmRate.ChooseUnit(AlarmRateTimeCB->currentIndex());
    ShowRates();
}

// The attributes dialog edits the output in place and has only OK, so its result is not checked.
void TIDSettingsForm::AttributesButtonClick() {
    TIDAttributesForm attributes(this, UiSeams(), rowText_, editor_.Context(),
                                 editor_.OutputDefinitions(), editor_.Output());
    UiSeams().Dialogs->Run(attributes);
}

// Every edit, hidden ones included, is copied into the editor before Accept; rate choices are
// already there from the handlers.
zel::AcceptResult TIDSettingsForm::TryAccept() {
    editor_.TagName = zel::S(TagNameEdit->text());
    editor_.Code = zel::S(CodeEdit->text());
    editor_.Unit = zel::S(UnitEdit->text());
    editor_.Identifier = zel::S(IdentifierEdit->text());
    editor_.Decimals = zel::S(DecimalsEdit->text());
    editor_.NormalRateText = zel::S(NormalRateEdit->text());
    editor_.LowBoundary = zel::S(LowBoundaryEdit->text());
    editor_.HighBoundary = zel::S(HighBoundaryEdit->text());
    editor_.Factor = zel::S(ValueFactorEdit->text());
    editor_.Offset = zel::S(ValueOffsetEdit->text());
    editor_.Logged = LogParameterCB->isChecked();
    // Accept judges the fields just copied in.
    const zel::AcceptResult result = editor_.Accept();
    // A missing rate shows as a cleared choice; the typed edit keeps what the user typed.
    ShowRates();
    return result;
}
