// The settings file Quorvel.xml: the loader, then a save of what it loaded that must read back.
#include "shell/Program.h"
#include "shell/Settings.h"
#include "fuzz/FuzzSupport.h"

using namespace quorvel;

// Feeds arbitrary bytes to a fresh Program as its settings file, then saves what was loaded. It
// loads that save into a second Program set up on the same scratch folder and requires four flags
// to come through the round trip unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    Program program;
    setupFolders(program, fuzz::scratchFolder(), false);
    fuzz::writeScratch(QStringLiteral("Quorvel.xml"), fuzz::bytesOf(data, size));
    Load_Settings(program);

    // An empty optional means the save succeeded; the second Program then loads from the same
    // scratch folder.
    fuzz::require(!Save_Setting(program).has_value());
    Program back;
    setupFolders(back, fuzz::scratchFolder(), false);
    Load_Settings(back);
    fuzz::require(back.enable_internet == program.enable_internet &&
                  back.enable_update == program.enable_update &&
                  back.enable_jump_field_tables == program.enable_jump_field_tables &&
                  back.Double_Click_Auto_Size == program.Double_Click_Auto_Size);
    return 0;
}
