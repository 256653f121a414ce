#pragma once
// The first two link pages of a device operation: selectModemPage, where the user chooses the
// direct cable or a remote link, and selectStationPage, the remembered substations reached by
// modem or TCP/IP (name and number or address, one row per entry of the settings, in order).
// Both keep their widgets and say through their signals what the user asked for.

#include <vector>

#include "app/pages/Page.h"
#include "dialogs/logic/KeyValueRows.h"

class QLabel;
class QPushButton;

namespace zel {

class KeyValueList;

class SelectModemPage : public Page {
    Q_OBJECT
public:
    explicit SelectModemPage(QWidget* parent = nullptr);

signals:
    void DirectRequested();
    void RemoteRequested();
    void BackRequested();
    void MainMenuRequested();

private:
    QPushButton* UseDirectCommunicationBTN;
    QPushButton* UseRemoteCommunicationBTN;
    QPushButton* SelectModemCancelBTN;
    QPushButton* MainMenuBTN2;
};

class SelectStationPage : public Page {
    Q_OBJECT
public:
    explicit SelectStationPage(QWidget* parent = nullptr);

    void Retranslate() override;

    // Replaces the rows; `current` becomes the current row (none when out of range).
    void ShowStations(std::vector<KeyValueRow> rows, int current);
    // The current row; -1 when there is none.
    int CurrentRow() const;
    // Only the value cell of `row` changes.
    void SetNumberOfRow(int row, const std::string& number);
    // Editing a number is offered from the remote link on; deleting an entry only on the way
    // to configuring a substation.
    void OfferEditNumber();
    void OfferDelete(bool offered);

signals:
    // The OK button, or a double-click (or Enter) on a row.
    void StationChosen();
    void BackRequested();
    void EditNumberRequested();
    void DeleteRequested();
    void MainMenuRequested();

private:
    QLabel* SelectSubstationLBL;
    KeyValueList* SubStationsList;
    QPushButton* SelectStationOKBTN;
    QPushButton* SelectStationCancelBTN;
    QPushButton* EditRemoteNumberBTN;
    QPushButton* DeleteSubstationBTN;
    QPushButton* MainMenuBTN1;
};

}  // namespace zel
