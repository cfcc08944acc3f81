// The windows' background pictures are drawn by the program: the main window's shows the
// build's support telephone number, and each picture's text is the one a screen reader hears.

#include "launcher/look/WindowPictures.h"
#include "velmar_config.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using launcher::WindowPicture;

TEST(BackgroundPicture, TheWelcomeShowsTheSupportNumberAndNothingElseDependsOnIt)
{
    // The same picture is drawn twice, once with the build's number and once with a fixed other
    // number, so that any pixel that differs can only come from the number.
    const QString phone = QString::fromUtf8(velmar::config::kSupportPhone);
    const QImage mine = launcher::DrawWindowPicture(WindowPicture::Welcome, 1.0, phone);
    const QImage theirs = launcher::DrawWindowPicture(WindowPicture::Welcome, 1.0, QStringLiteral("0123 987654"));
    // At scale 1.0 the picture is 409 by 402 pixels; both drawings must match in size, or the
    // pixel walk below would compare unrelated points.
    ASSERT_EQ(mine.size(), QSize(409, 402));
    ASSERT_EQ(theirs.size(), mine.size());
    // The number may change pixels only inside this rectangle; a change anywhere else would mean
    // some other part of the picture depends on it.
    const QRect welcome(16, 104, 377, 150);
    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < mine.height(); ++y)
        for (int x = 0; x < mine.width(); ++x)
            if (mine.pixel(x, y) != theirs.pixel(x, y))
                (welcome.contains(x, y) ? changedInside : changedOutside) += 1;
    // More than 50 changed pixels inside shows the number is really drawn and not just passed
    // along.
    EXPECT_GT(changedInside, 50);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_TRUE(launcher::WindowPictureText(WindowPicture::Welcome, phone).endsWith(" allo " + phone + "."));
}

TEST(BackgroundPicture, TheTextReadOutIsTheTextDrawn)
{
    // Splitting on '\n' gives one entry per drawn block of text, in the order they are drawn; the
    // number given becomes the end of the last sentence.
    const QString welcome = launcher::WindowPictureText(WindowPicture::Welcome, QStringLiteral("0438 400000"));
    EXPECT_EQ(welcome.split('\n'),
              (QStringList{"VELMAR", "Servizi informatici per le imprese", "ASSISTENZA REMOTA",
                           "Benvenuti nel software di Assistenza Remota.",
                           "Vi preghiamo di selezionare il metodo di collegamento premendo uno dei tasti posti qui sotto "
                           "dopo aver concordato l'intervento con un nostro collaboratore allo 0438 400000."}));
    // The clause text contains no telephone number, so it is asked with an empty string.
    const QString clause = launcher::WindowPictureText(WindowPicture::Clause, QString());
    EXPECT_EQ(clause.split('\n'),
              (QStringList{"LEGGERE ATTENTAMENTE", "Gentile Cliente,",
                           "con la presente la informiamo che il tempo di collegamento tramite questo servizio di "
                           "assistenza remota è A PAGAMENTO, con un minimo fatturabile di 30 minuti alle tariffe "
                           "solite in uso.",
                           "Al termine dell'assistenza Vi verrà inviato un rapportino che riepiloga il tempo e la "
                           "motivazione dell'intervento.",
                           "Verrà emessa regolare fattura a fine del corrente mese.", "accetto le condizioni"}));
}

}  // namespace
