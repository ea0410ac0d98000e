#include "shell/shell_context.h"

namespace kx::shell {

void resetShellContext() {
    WindowsKayttaja.clear();
    PalveluKayttaja = false;
    ValikkoTiedosto.clear();
    ValikkoTeksti.clear();
    ValikkoRiveja = 0;
    RivivalikonValinta = -1;
    DebugTila = false;
    PaivitysEtayhteydella = false;
}

}  // namespace kx::shell
