// velmar-publish: the firm's side of the signed configuration. It makes the signing key, writes
// velmarassist.ini from a short description of the site and the tool files themselves (names,
// versions, SHA-256 digests), signs it, and checks a site as the launcher will.
#include "Keys.h"
#include "Output.h"
#include "Site.h"

#include "services/trust/Authenticity.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>
#include <optional>

namespace {

using publish::kExitUsage;
using publish::Output;

const char* const kOverview =
    "Usage: velmar-publish COMMAND ARGUMENTS\n"
    "Publishes a signed support site for the Velmar Assistenza launcher.\n"
    "\n"
    "Commands:\n"
    "  keygen KEYFILE                      make a signing key; print its public key\n"
    "  pubkey KEYFILE                      print the public key of an existing key file\n"
    "  make SITE_DIR                       write SITE_DIR/velmarassist.ini from SITE_DIR/sections.ini\n"
    "  sign SITE_DIR --key KEYFILE         set \"serie\" and write velmarassist.ini.sig\n"
    "  verify SITE_DIR --public-key KEY    check the site as the launcher does\n"
    "  serie SITE_DIR                      print the current serie (for VELMAR_CONFIG_MIN_SERIE)\n"
    "  rotate SITE_DIR --new-key KEYFILE   announce the next signing key; prints the steps\n"
    "\n"
    "\"velmar-publish COMMAND --help\" describes one command. Exit status: 0 done, 1 failed\n"
    "(the reason is on one line of standard error), 2 wrong usage.\n";

// Its keys are also the list of known commands: run rejects any command that is not a key here,
// and uses the entry both for "help COMMAND" and "COMMAND --help". A new command needs an entry
// here and a branch in run, because run treats a command that matches no branch as verify.
const std::map<QString, const char*> kCommandHelp = {
    {QStringLiteral("keygen"),
     "Usage: velmar-publish keygen KEYFILE\n"
     "Makes an Ed25519 key pair. The secret key is written to KEYFILE (one line of base64,\n"
     "readable by its owner only); an existing KEYFILE is never overwritten. The public key is\n"
     "printed on standard output in the form the build setting VELMAR_CONFIG_PUBLIC_KEY takes:\n"
     "  cmake -DVELMAR_CONFIG_PUBLIC_KEY=<printed key> ...\n"
     "Keep KEYFILE off the web site and out of the source tree.\n"},
    {QStringLiteral("pubkey"),
     "Usage: velmar-publish pubkey KEYFILE\n"
     "Prints the public key that belongs to the secret key in KEYFILE, as keygen did.\n"},
    {QStringLiteral("make"),
     "Usage: velmar-publish make SITE_DIR\n"
     "Writes SITE_DIR/velmarassist.ini from SITE_DIR/sections.ini and the tool files in SITE_DIR.\n"
     "sections.ini names the sections; make adds each tool's file version and SHA-256:\n"
     "\n"
     "  [velmarassist]          required: the launcher version the firm expects\n"
     "  versione=4.0.0\n"
     "  [1]                     HELP button; [2] SOS button; [3] to [10] the list of\n"
     "  nome=Help Desk          further tools. Each tool section needs \"nome\" (its caption)\n"
     "  eseguibile=help.exe     and \"eseguibile\" (a file name in SITE_DIR).\n"
     "\n"
     "Lines starting with ';' or '#' are comments. Other sections or keys, repeated ones and\n"
     "lines that are neither [section] nor key=value are errors. A missing tool file is an error\n"
     "and nothing is written. A tool without a Windows version resource (a Linux program, a\n"
     "script) gets an empty \"versione\" and a warning: its digest then decides when the\n"
     "launcher fetches it anew. Each tool section also gets \"dimensione\", the file's size in\n"
     "bytes (at most 2 GiB, what the launcher can fetch). The \"serie\", \"scadenza\" and\n"
     "\"chiave_successiva\" of the file being replaced are kept, and an old velmarassist.ini.sig\n"
     "removed: sign the new file before publishing it.\n"},
    {QStringLiteral("sign"),
     "Usage: velmar-publish sign SITE_DIR --key KEYFILE [--serie N] [--valid-for DAYS] [--force]\n"
     "Sets \"serie\" in section [velmarassist] of SITE_DIR/velmarassist.ini and writes the\n"
     "signature of the result to SITE_DIR/velmarassist.ini.sig. Without --serie the new serie\n"
     "is the larger of the current one plus 1 and the time in seconds since 1970, so that it\n"
     "grows even when the file was made anew. A launcher refuses a file whose serie is lower\n"
     "than the highest it has accepted. A serie of more than 18 digits is refused, and one more\n"
     "than a year ahead of the clock unless --force is given (no later serie could pass it).\n"
     "--valid-for DAYS writes \"scadenza\": launchers refuse the file after that many days, so\n"
     "sign and upload it again before then (a scheduled job). Without it the file does not expire.\n"
     "Signing with the key the file announces (see rotate) removes the announcement: launchers\n"
     "that accept the file then retire the old key. The site must pass verify's checks of its\n"
     "tools first (every tool section has the \"sha256\" and \"dimensione\" of its file).\n"},
    {QStringLiteral("verify"),
     "Usage: velmar-publish verify SITE_DIR --public-key KEY\n"
     "Checks SITE_DIR as a launcher built with VELMAR_CONFIG_PUBLIC_KEY=KEY does: the signature\n"
     "of velmarassist.ini, a well-formed \"serie\", \"scadenza\" (not passed; a warning when less\n"
     "than a week is left) and \"chiave_successiva\", and in every tool section a plain file name,\n"
     "a well-formed \"sha256\" and \"dimensione\" and a tool file in SITE_DIR that matches both\n"
     "and that the launcher can fetch (under 2 GiB). Each problem is one line on standard error;\n"
     "the exit status is 0 only when there is none.\n"},
    {QStringLiteral("serie"),
     "Usage: velmar-publish serie SITE_DIR\n"
     "Prints the serie of SITE_DIR/velmarassist.ini alone, to build launchers that refuse anything\n"
     "older on their first start:\n"
     "  cmake -DVELMAR_CONFIG_MIN_SERIE=$(velmar-publish serie SITE_DIR) ...\n"},
    {QStringLiteral("rotate"),
     "Usage: velmar-publish rotate SITE_DIR --new-key KEYFILE\n"
     "Makes a new signing key in KEYFILE (an existing KEYFILE is read, never overwritten) and\n"
     "announces its public key in SITE_DIR/velmarassist.ini (\"chiave_successiva\"), removing the\n"
     "old signature. Then: sign with the old key and publish; wait until customers have started\n"
     "the launcher; sign with the new key and publish (the old key is retired); build new\n"
     "launchers with the new public key. rotate prints these steps.\n"},
};

// What parse returns. Positional words keep their order, each option is stored under its bare name
// without any "=value" part, and each flag is kept as the whole word.
struct Arguments {
    QStringList positional;
    std::map<QString, QString> options;  // "--key" -> value
    QStringList flags;                    // "--force"
    // Set by "--help" or "-h" anywhere after the command. run checks it before it counts the
    // positional words.
    bool help = false;
};

// Splits the words after the command; nullopt after a usage error line.
std::optional<Arguments> parse(const QStringList& words, const QStringList& valueOptions,
                               const QStringList& flagOptions, const Output& out)
{
    // i is also advanced inside the loop when an option takes its value from the next word, so
    // that value is never read as a word of its own.
    Arguments args;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // Help is checked before the "--" test, so "--help" is never reported as an unknown
        // option, even for commands that take no options.
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            args.help = true;
            continue;
        }
        // Only words that start with two dashes are options. "-x" or "-5" count as positional
        // words, apart from "-h".
        if (!word.startsWith(QLatin1String("--"))) {
            args.positional << word;
            continue;
        }
        // For "--key=k.txt", name becomes "--key" and the value is "k.txt". For "--key" alone,
        // name is the whole word.
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? word : word.left(eq);
        // Flags are matched against the whole word, so "--force=1" is not a flag. Its name
        // "--force" is then looked up among the value options, where sign does not list it, and
        // parse fails with "unknown option --force".
        if (flagOptions.contains(word)) {
            if (args.flags.contains(word)) {
                out.error(QStringLiteral("%1 given twice").arg(word));
                return std::nullopt;
            }
            args.flags << word;
            continue;
        }
        if (!valueOptions.contains(name)) {
            out.error(QStringLiteral("unknown option %1").arg(name));
            return std::nullopt;
        }
        // A repeated option is a usage error, whether either copy used "=" or a separate word.
        if (args.options.count(name)) {
            out.error(QStringLiteral("%1 given twice").arg(name));
            return std::nullopt;
        }
        // "--key=" stores an empty value, which counts as given.
        if (eq >= 0) {
            args.options[name] = word.mid(eq + 1);
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it looks like. "--serie -5" sets serie to "-5", and
            // "--key --force" sets the key file to "--force".
            args.options[name] = words[++i];
        } else {
            // A value option given as the last word with no "=" has nothing to take.
            out.error(QStringLiteral("%1 needs a value").arg(name));
            return std::nullopt;
        }
    }
    return args;
}

// argv[0] is the program name and argv[1] the command. Returns the process exit status: 0,
// publish::kExitFailure, or kExitUsage for bad command lines.
int run(const QStringList& argv)
{
    if (argv.size() < 2 || argv[1] == QLatin1String("--help") || argv[1] == QLatin1String("-h") ||
        argv[1] == QLatin1String("help")) {
        // "velmar-publish help sign" prints the help for sign. An unknown name after help falls
        // through to the overview, still on stdout with status 0.
        if (argv.size() >= 3 && kCommandHelp.count(argv[2])) {
            std::fputs(kCommandHelp.at(argv[2]), stdout);
            return 0;
        }
        // With no command at all, the overview goes to standard error and the status is
        // kExitUsage. An explicit help request prints it on stdout and returns 0.
        std::fputs(kOverview, argv.size() < 2 ? stderr : stdout);
        return argv.size() < 2 ? kExitUsage : 0;
    }
    const QString command = argv[1];
    // Errors from here on go through out. The unknown-command line below is printed with fprintf
    // instead, because it names no valid command.
    const Output out(command);
    if (!kCommandHelp.count(command)) {
        std::fprintf(stderr, "velmar-publish: unknown command %s (see velmar-publish --help)\n",
                     command.toUtf8().constData());
        return kExitUsage;
    }

    // keygen, pubkey, make and serie keep both lists empty, so any "--" word other than "--help"
    // is an unknown option for them.
    QStringList valueOptions;
    QStringList flagOptions;
    if (command == QLatin1String("sign")) {
        valueOptions = {QStringLiteral("--key"), QStringLiteral("--serie"), QStringLiteral("--valid-for")};
        flagOptions = {QStringLiteral("--force")};
    } else if (command == QLatin1String("verify")) {
        valueOptions = {QStringLiteral("--public-key")};
    } else if (command == QLatin1String("rotate")) {
        valueOptions = {QStringLiteral("--new-key")};
    }
    const std::optional<Arguments> args = parse(argv.mid(2), valueOptions, flagOptions, out);
    if (!args)
        return kExitUsage;
    // Help wins over the count of positional words: "sign --help" with no SITE_DIR prints the help
    // for sign and returns 0. Parse errors still come first, because parse stops at them.
    if (args->help) {
        std::fputs(kCommandHelp.at(command), stdout);
        return 0;
    }
    // Zero positional words and two or more are both refused. The message names KEYFILE for the
    // key commands and SITE_DIR for the others.
    if (args->positional.size() != 1) {
        out.error(QStringLiteral("expects exactly one %1 (see velmar-publish %2 --help)")
                      .arg(command == QLatin1String("keygen") || command == QLatin1String("pubkey")
                               ? QStringLiteral("KEYFILE") : QStringLiteral("SITE_DIR"),
                           command));
        return kExitUsage;
    }
    const QString target = args->positional.front();
    // Returns nullopt only when the option is absent. An empty value from "--key=" comes back as
    // an empty string, which counts as present.
    auto option = [&](const char* name) -> std::optional<QString> {
        const auto it = args->options.find(QLatin1String(name));
        return it == args->options.end() ? std::nullopt : std::optional<QString>(it->second);
    };

    // Both key commands end by printing the public key in base64 through out.raw. keygen makes a
    // new key file, and pubkey reads an existing one.
    if (command == QLatin1String("keygen") || command == QLatin1String("pubkey")) {
        const std::optional<publish::SecretKey> key =
            command == QLatin1String("keygen") ? publish::CreateKeyFile(target, out) : publish::ReadKeyFile(target, out);
        if (!key)
            return publish::kExitFailure;
        out.raw(QString::fromLatin1(services::ToBase64(key->publicKey())));
        return 0;
    }
    if (command == QLatin1String("make"))
        return publish::MakeSite(target, out);
    if (command == QLatin1String("sign")) {
        // A missing --key is a usage error (kExitUsage), not a failure.
        const std::optional<QString> key = option("--key");
        if (!key) {
            out.error(QStringLiteral("needs --key KEYFILE (see velmar-publish sign --help)"));
            return kExitUsage;
        }
        publish::SignOptions signOptions;
        signOptions.serie = option("--serie");
        signOptions.validFor = option("--valid-for");
        // Flags stay whole words, so only the exact word "--force" sets this.
        signOptions.force = args->flags.contains(QStringLiteral("--force"));
        return publish::SignSite(target, *key, signOptions, out);
    }
    if (command == QLatin1String("serie"))
        return publish::PrintSerie(target, out);
    if (command == QLatin1String("rotate")) {
        const std::optional<QString> newKey = option("--new-key");
        if (!newKey) {
            out.error(QStringLiteral("needs --new-key KEYFILE (see velmar-publish rotate --help)"));
            return kExitUsage;
        }
        return publish::RotateKey(target, *newKey, out);
    }
    // Every other known command has returned above, so only verify reaches this point.
    const std::optional<QString> publicKey = option("--public-key");
    if (!publicKey) {
        out.error(QStringLiteral("needs --public-key KEY (see velmar-publish verify --help)"));
        return kExitUsage;
    }
    return publish::VerifySite(target, *publicKey, out);
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList words;
    // Each argument is decoded with the local 8-bit encoding before run sees it.
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return run(words);
}
