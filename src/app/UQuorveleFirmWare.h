// The main window: the start-up sequence, the five numbered steps of configuring a gateway,
// the active-configuration display, and saving the settings when the program closes.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "base/Platform.h"
#include "shell/Program.h"
#include "text/StringTable.h"
#include "ui/QtTexts.h"

class QLabel;
class QPushButton;
class QFrame;

namespace quorvel {

class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFBoot;
class TFParGen;
class TFSoftOptions;
class TFLoRa_Set_Access;
class TFSNMPManagerAccess;
class TFReview;

class TFQuorveleFirmWare final : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up sequence (FormCreate) and then creates every other window once.
    TFQuorveleFirmWare(Program& program, StringTable& texts, Platform& platform, QWidget* parent = nullptr);
    ~TFQuorveleFirmWare() override;

    void Btn_Click(QObject* button);
    void Create_New_Project();
    void Open_Project();
    void Set_Lang();
    void Change_Language();
    // Saves the settings; a failure is reported with the system's reason.
    void FormClose();
    void L_KelvraClick();
    // Step 5: payload check, banks, then the update dialog.
    void Update_Device();
    // Starts or stops Timer_Update; a started timer keeps its current interval.
    void setUpdateTimerEnabled(bool enabled);
    // The periodic version check: shows or hides LL_Update, then waits two hours.
    void Timer_UpdateTimer();
    void LL_UpdateLinkClick(const QString& link);

    [[nodiscard]] QStringList& rowBuffer() { return rowBuffer_; }
    [[nodiscard]] QTimer& updateTimer() { return Timer_Update; }

    // The editors, for the tests of their own subsystems. The shell's dialogs (New, Open, About,
    // Options) are found by their names like every other control.
    TFBoot* bootDialog() const { return FBoot; }
    TFParGen* parGenDialog() const { return FParGen; }
    TFLoRa_Set_Access* loRaAccessDialog() const { return FLoRa_Set_Access; }
    TFSNMPManagerAccess* snmpManagerAccessDialog() const { return FSNMPManagerAccess; }
    TFReview* reviewDialog() const { return FReview; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void createWindows();
    void layOut();
    void showActiveConfiguration();
    QPushButton* makeStepButton(const char* name, int x, int y);

    Program& program_;
    StringTable& texts_;
    Platform& platform_;
    QStringList rowBuffer_;  // the row copy buffer shared by the access-table grids
    QtTexts qtTexts_;        // Qt's own texts (message box buttons) in the language in use

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_Begin = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QLabel* L_Step[8] = {};
    QPushButton* Btn_New = nullptr;
    QPushButton* Btn_Open = nullptr;
    QPushButton* Btn_Prm_Gen = nullptr;
    QPushButton* Btn_LoRaWAN_Access = nullptr;
    QPushButton* Btn_SNMP_Manager_Access = nullptr;
    QPushButton* Btn_CreateBin = nullptr;
    QPushButton* Btn_Review = nullptr;
    QPushButton* Btn_Info = nullptr;
    QPushButton* Btn_Opz = nullptr;
    QPushButton* Btn_Close = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* L_Kelvra = nullptr;
    QLabel* LL_Update = nullptr;
    QTimer Timer_Update;

    TFNew_Project* FNew_Project = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    TFAbout* FAbout = nullptr;
    TFBoot* FBoot = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFParGen* FParGen = nullptr;
    TFLoRa_Set_Access* FLoRa_Set_Access = nullptr;
    TFSNMPManagerAccess* FSNMPManagerAccess = nullptr;
    TFReview* FReview = nullptr;
};

}  // namespace quorvel
