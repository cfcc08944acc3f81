// velmar-publish: the firm's side of the signed configuration. It makes the signing key, writes
// velmarassist.ini from a short description of the site and the tool files themselves (names,
// versions, SHA-256 digests), signs it, and checks a site as the launcher will.
#include "Keys.h"
#include "Output.h"
#include "Site.h"

#include "services/Authenticity.h"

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
    "\n"
    "\"velmar-publish COMMAND --help\" describes one command. Exit status: 0 done, 1 failed\n"
    "(the reason is on one line of standard error), 2 wrong usage.\n";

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
     "launcher fetches it anew. The \"serie\" of the file being replaced is kept, and an old\n"
     "velmarassist.ini.sig removed: sign the new file before publishing it.\n"},
    {QStringLiteral("sign"),
     "Usage: velmar-publish sign SITE_DIR --key KEYFILE [--serie N]\n"
     "Sets \"serie\" in section [velmarassist] of SITE_DIR/velmarassist.ini and writes the\n"
     "signature of the result to SITE_DIR/velmarassist.ini.sig. Without --serie the new serie\n"
     "is the larger of the current one plus 1 and the time in seconds since 1970, so that it\n"
     "grows even when the file was made anew. A launcher refuses a file whose serie is lower\n"
     "than that of the copy it holds. The site must pass verify's checks of its tools first\n"
     "(every tool section has the \"sha256\" of its file).\n"},
    {QStringLiteral("verify"),
     "Usage: velmar-publish verify SITE_DIR --public-key KEY\n"
     "Checks SITE_DIR as a launcher built with VELMAR_CONFIG_PUBLIC_KEY=KEY does: the signature\n"
     "of velmarassist.ini, a well-formed \"serie\", and in every tool section a plain file name,\n"
     "a well-formed \"sha256\" and a tool file in SITE_DIR that matches it. Each problem is one\n"
     "line on standard error; the exit status is 0 only when there is none.\n"},
};

struct Arguments {
    QStringList positional;
    std::map<QString, QString> options;  // "--key" -> value
    bool help = false;
};

// Splits the words after the command; nullopt after a usage error line.
std::optional<Arguments> parse(const QStringList& words, const QStringList& valueOptions, const Output& out)
{
    Arguments args;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            args.help = true;
            continue;
        }
        if (!word.startsWith(QLatin1String("--"))) {
            args.positional << word;
            continue;
        }
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? word : word.left(eq);
        if (!valueOptions.contains(name)) {
            out.error(QStringLiteral("unknown option %1").arg(name));
            return std::nullopt;
        }
        if (args.options.count(name)) {
            out.error(QStringLiteral("%1 given twice").arg(name));
            return std::nullopt;
        }
        if (eq >= 0) {
            args.options[name] = word.mid(eq + 1);
        } else if (i + 1 < words.size()) {
            args.options[name] = words[++i];
        } else {
            out.error(QStringLiteral("%1 needs a value").arg(name));
            return std::nullopt;
        }
    }
    return args;
}

int run(const QStringList& argv)
{
    if (argv.size() < 2 || argv[1] == QLatin1String("--help") || argv[1] == QLatin1String("-h") ||
        argv[1] == QLatin1String("help")) {
        if (argv.size() >= 3 && kCommandHelp.count(argv[2])) {
            std::fputs(kCommandHelp.at(argv[2]), stdout);
            return 0;
        }
        std::fputs(kOverview, argv.size() < 2 ? stderr : stdout);
        return argv.size() < 2 ? kExitUsage : 0;
    }
    const QString command = argv[1];
    const Output out(command);
    if (!kCommandHelp.count(command)) {
        std::fprintf(stderr, "velmar-publish: unknown command %s (see velmar-publish --help)\n",
                     command.toUtf8().constData());
        return kExitUsage;
    }

    QStringList valueOptions;
    if (command == QLatin1String("sign"))
        valueOptions = {QStringLiteral("--key"), QStringLiteral("--serie")};
    else if (command == QLatin1String("verify"))
        valueOptions = {QStringLiteral("--public-key")};
    const std::optional<Arguments> args = parse(argv.mid(2), valueOptions, out);
    if (!args)
        return kExitUsage;
    if (args->help) {
        std::fputs(kCommandHelp.at(command), stdout);
        return 0;
    }
    if (args->positional.size() != 1) {
        out.error(QStringLiteral("expects exactly one %1 (see velmar-publish %2 --help)")
                      .arg(command == QLatin1String("keygen") || command == QLatin1String("pubkey")
                               ? QStringLiteral("KEYFILE") : QStringLiteral("SITE_DIR"),
                           command));
        return kExitUsage;
    }
    const QString target = args->positional.front();
    auto option = [&](const char* name) -> std::optional<QString> {
        const auto it = args->options.find(QLatin1String(name));
        return it == args->options.end() ? std::nullopt : std::optional<QString>(it->second);
    };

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
        const std::optional<QString> key = option("--key");
        if (!key) {
            out.error(QStringLiteral("needs --key KEYFILE (see velmar-publish sign --help)"));
            return kExitUsage;
        }
        return publish::SignSite(target, *key, option("--serie"), out);
    }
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
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return run(words);
}
