/*
 * Answers --help and --version before any window exists: AnswerCommandLine scans the arguments in
 * order and prints the text of the first of the two it meets, built by HelpText or VersionText,
 * then returns status 0.
 */
#include "launcher/app/CommandLine.h"

#include "platform/http/Http.h"
#include "velmar_config.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace launcher {

std::string VersionText()
{
    // An empty public key in the build means the configuration is not signed; otherwise the key
    // itself is printed.
    const std::string key = velmar::config::kConfigPublicKey;
    std::string text;
    // The three version numbers are joined with dots, so 4, 2 and 1 give "4.2.1".
    text += "VelmarAssistenza4 " + std::to_string(velmar::config::kVersionMajor) + "." +
            std::to_string(velmar::config::kVersionMinor) + "." + std::to_string(velmar::config::kVersionRevision) +
            "\n";
    text += "pacchetto:            " + std::string(velmar::config::kPackageVersion) + "\n";
    text += "sito principale:      " + std::string(velmar::config::kPrimaryBaseUrl) + "\n";
    text += "sito di riserva:      " + std::string(velmar::config::kFallbackBaseUrl) + "\n";
    text += "telefono assistenza:  " + std::string(velmar::config::kSupportPhone) + "\n";
    text += "configurazione:       " + (key.empty() ? std::string("non firmata") : "firmata, chiave " + key) + "\n";
    text += "compilazione:         " + std::string(velmar::config::kBuildType) + ", Qt " + qVersion() + "\n";
    // The libcurl in use, or why it is refused: a refused library fails every request.
    text += "libreria HTTP:        " + platform::http::libraryStatus() + "\n";
    return text;
}

std::string HelpText()
{
    return "Uso: VelmarAssistenza4 [--help | --version]\n"
           "\n"
           "Apre la finestra di Velmar Assistenza, con la quale si avvia una sessione di\n"
           "assistenza remota dopo averla concordata con un tecnico al telefono.\n"
           "\n"
           "  --help, -h   mostra questo aiuto ed esce\n"
           "  --version    mostra la versione e le impostazioni di compilazione ed esce\n"
           "\n"
           "Cartella dei dati: $LOCALAPPDATA/Velmarassist, altrimenti\n"
           "${XDG_DATA_HOME:-~/.local/share}/Velmarassist; il registro per l'assistenza\n"
           "e' velmarassist.log in quella cartella.\n";
}

std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    // Scanning starts after the program name, and the first matching option wins, so "--version
    // --help" prints only the version.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // "--" ends the scan: no argument after it is taken as --help or --version.
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        }
    }
    // No option matched, so the caller goes on to start the window with argv unchanged.
    return std::nullopt;
}

}  // namespace launcher
