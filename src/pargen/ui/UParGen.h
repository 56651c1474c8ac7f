// The "Set Communication" window: edits the general parameters of the active configuration in
// three collapsible panels (Ethernet connection, LoRaWAN, SNMP manager). Each opening loads
// ParGen.xml afresh; OK checks the values and saves them; Cancel, Escape and the close box
// discard them, after asking when something was changed.
#pragma once

#include <QDialog>
#include <map>
#include <vector>

#include "base/Platform.h"
#include "pargen/LoRaRegions.h"
#include "pargen/ParGenRecord.h"
#include "shell/Program.h"
#include "text/StringTable.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWheelEvent;

namespace quorvel {

class CollapsiblePanel;
class PanelGroup;

class TFParGen final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 460;
    static constexpr int kClientHeight = 700;
    static constexpr int kButtonStripHeight = 40;
    static constexpr int kRowStep = 28;
    static constexpr int kLabelX = 14;
    static constexpr int kFieldX = 191;

    TFParGen(const Program& program, const StringTable& texts, Messages& messages, QWidget* parent = nullptr);

    // Lays the window out once: title, panels, texts.
    void FormCreate();
    // Loads ParGen.xml of the active configuration into the controls and lays the panels out.
    void FormShow();
    void Btn_OKClick();
    void Btn_CancelClick();
    // Re-reads every text of the window except the panel titles.
    void Set_Lang();

    void Order_TAB_Panels();
    void Move_GroupBoxs();
    void RePosition_Object_Ethernet_Connection();
    void RePosition_Object_LoRa();
    void RePosition_Object_SNMP_Manager();

    // Refills the data-rate list for the selected band and selects its first item.
    void Change_LoRa_DataRate();
    void Set_Max_Payload_Size();
    [[nodiscard]] int Find_Max_PayLoad() const;

    // Runs the checks; shows the first failing rule's message and then takes the user to the
    // field of that rule. True when every rule holds.
    [[nodiscard]] bool Controllo_Dati();

    // Reactions to a change of an edit or list, and to a click of a check box.
    void On_Change(QWidget* source);
    void On_Click(QWidget* source);
    // Octet fields: a "." jumps to the next field of the chain and is never entered.
    bool KeyPress(QLineEdit* edit, QKeyEvent* event);
    // Hex fields: only hexadecimal digits and control characters (code 32 or lower, and Delete)
    // pass.
    bool OnKeyPress(QKeyEvent* event);
    // The wheel over the panel group scrolls the group instead of the control under the mouse.
    bool FormMouseWheel(QWheelEvent* event);
    // Keeps the client width at kClientWidth (a window manager may ignore the fixed width) and
    // lays the group and the buttons out for the height the user chose.
    void FormResize();

    // The values the controls hold, as a record (choices: the selected text, empty for none).
    [[nodiscard]] ParGenRecord values() const;
    // Puts a record into the controls without running the change reactions.
    void setValues(const ParGenRecord& record);

    // Cancel, Escape and the close box: after a change the user is asked whether to discard it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TextBinding {
        QWidget* widget;
        int text;  // -1: none
        int hint;  // -1: none
    };
    struct FieldBinding {
        QString ParGenRecord::*member;
        QWidget* control;
        int maxLength;  // typing limit of an edit; 0: none
    };
    struct LoRaRowWidgets {
        lora::LoRaRow row;
        QWidget* label;  // nullptr for a check box row
        QWidget* field;
    };
    using Action = void (TFParGen::*)();
    struct Reaction {
        QWidget* source;
        std::vector<Action> actions;
    };

    void createControls();
    // Creates every control of the three panels from one table, a row per control.
    void createPanelControls();
    void applyTabOrder();
    void connectReactions();
    void runReactions(QWidget* source);
    // Unfolds the panel of the control that edits `member`, scrolls it into view, focuses it and
    // selects its text.
    void showField(QString ParGenRecord::*member);

    const Program& program_;
    const StringTable& texts_;
    Messages& messages_;
    bool updating_ = false;
    int wheelRemainder_ = 0;
    UnreadableOriginal unreadable_;  // ParGen.xml when it could not be read
    ParGenRecord loaded_;            // what the controls held when the window opened

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    PanelGroup* CPG = nullptr;
    CollapsiblePanel* CP_Ethernet_Connection = nullptr;
    CollapsiblePanel* CP_LoRa = nullptr;
    CollapsiblePanel* CP_SNMP_Manager = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    QLineEdit* E_EthConn_Sec_DNS_IP4 = nullptr;
    QCheckBox* CB_EthConn_En_DHCP_Cable = nullptr;
    QCheckBox* CB_EthConn_En_DHCP_WiFi = nullptr;
    QComboBox* CB_LoRa_RF_Band = nullptr;
    QComboBox* CB_LoRa_DataRate = nullptr;
    QComboBox* CB_LoRa_Activation_Method = nullptr;
    QLineEdit* E_LoRa_Payload_Size = nullptr;
    QComboBox* CB_LoRa_FPort = nullptr;
    QLineEdit* E_SNMP_Manager_NameStation = nullptr;
    std::vector<QLineEdit*> snmpOctets_;  // address, mask, gateway: disabled while DHCP is on

    std::vector<TextBinding> textBindings_;
    std::vector<FieldBinding> fieldBindings_;
    std::vector<LoRaRowWidgets> loRaRows_;
    std::vector<Reaction> reactions_;
    std::map<QLineEdit*, QLineEdit*> nextOctet_;  // dot-jump chains; nullptr at a chain's end
    std::vector<QLineEdit*> hexEdits_;
};

}  // namespace quorvel
