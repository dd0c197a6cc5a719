// The game's fixed texts in the font at the game's size stay inside the places the screens give
// them: the title, help and winner lines inside their framed boxes, the column titles before the
// next column, the header fields in their bars, the date in its block under the clock.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "screen_probe.h"

namespace {

struct Placed {
    int x, y;
    const char* text;  // code page 437
};

// The game draws the dotted vowels as their plain letters (and puts the dots on the row under
// the top, inside the letter's width); the font sees the plain letters.
std::string plain(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p) {
        switch (static_cast<unsigned char>(*p)) {
            case 0x84: s += 'a'; break;
            case 0x94: s += 'o'; break;
            case 0x8E: s += 'A'; break;
            case 0x99: s += 'O'; break;
            default: s += *p;
        }
    }
    return s;
}

// Title, help and winner screens: box frames drawn at (22, 82) to (538, 398) for the title and
// help screens and (22, 82) to (338, 398) for the winner.
constexpr Cp437<96> kTitle[] = {
    {"Terve! Olet tunnettu pörssihai"},
    {"Haluat päteä sijoittajatutuillesi ostamalla sata milliä"},
    {"maksavan ärsyttävän hienon juppimersun. Ikävä kyllä sijoittajatuttusi"},
    {"ovat myöskin ajatelleet nostaa omanarvontuntojaan ostamalla"},
    {"samaisen mersun, koska hekin ovat niin rumia, etteivät saa naisia."},
    {"Kerää siis ennen heitä sata milliä niin pääset pätemään!"},
    {"Ja konevaatimukset on 600Mhz pentti ja 4D-kortti ja saundblaster"},
    {"yhteensopiva hiiri, kuusnelosen kasettiasema, pelaajalle pullo"},
    {"s-etukortilla ostettua 1-kaljaa, ralliratti, modeemiyhteys"},
    {"pornosivujen kautta pörssitaloon ja polkimet."},
    {"Vedä nappia"},
};
constexpr int kTitleX[] = {40, 120, 120, 120, 120, 120, 130, 130, 130, 130, 150};
constexpr int kTitleY[] = {100, 180, 190, 200, 210, 220, 240, 250, 260, 270, 350};

constexpr Cp437<96> kHelp[] = {
    {"Ohjeita:"},
    {"Jos peli ei kiinnosta, koska se on mauton, paina esc."},
    {"Nuoli alas ja ylös liikuttaa tota kursoria."},
    {"Alas napista se menee alas ja ylös napista jonnekkin muualle."},
    {"Sitten noista sivunuolinapeista voit ostaa ja myydä osakkeita"},
    {"Jos on liian vaikeata, paina esc, niin ei tarvi enää pelata."},
    {"Ohjeita tyhmille:"},
    {"Osakkeita kannattaa ostella silloin kun ne nousevat ja myydä"},
    {"kun ne eivät nouse. Kannattaa ostaa ja myydä nopeasti eli"},
    {"pitkäaikaiset sijoitukset eivät usein kannata. Halvimmilla"},
    {"osakkeilla saa hyvät voitot, jos ne nousevat paljon. Jos et"},
    {"osaa, olet huono. Kun omistat yli puolet jostain firmasta,"},
    {"saat päättää joistakin firman asioista painamalla K tai E."},
    {"Jos vastaat oikein, kurssi saattaa nousta. Jos vastaat väärin"},
    {"kurssi ottaa höröä. Kello on sen takia, koska kokeilin, osaanko"},
    {"tehdä sen ja mitään 31:nsiä päiviä ei ole kuukausissa, koska"},
    {"kuun viimeisenä päivänä on kuitenkin aina niin tyhmää."},
    {"Pause napista tulee pause tai ainakin mun koneessa tuli."},
    {"Peli nopeutuu '+':sta ja hidastuu '-':ksesta. Nopeus on oikea, kun"},
    {"päivä vaihtuu sekunnissa eli vähän nopeemmin kuin oikeasti. No ehkä"},
    {"jossain lapissa ja savossa se voi vaihtua nopeamminkin, kun siellä"},
    {"on ne kaamokset vai mitä revontulia ne nyt oli."},
    {"Änge nappia"},
};
constexpr int kHelpX[] = {40,  100, 100, 100, 100, 100, 130, 130, 130, 130, 130, 130,
                          130, 130, 130, 130, 130, 130, 130, 130, 130, 130, 170};
constexpr int kHelpY[] = {100, 130, 140, 150, 160, 170, 200, 220, 230, 240, 250, 260,
                          270, 280, 290, 300, 310, 320, 330, 340, 350, 360, 380};

constexpr Cp437<96> kWinner[] = {
    {"Voittaja on"},
    {"Onneqzi olkoon (varmaan ärsyttää,"},
    {"kun ei ollut oikeata rahhoo..."},
    {"ja pitäishän sun pässi tajuta, ettet"},
    {"sä mistään tietokoneesta mitään"},
    {"mersua saa. On varmaan taas kovaa"},
    {"mennä johonkin idioottiduuniin tai"},
    {"opiskelemaan huomenna. Ei susta"},
    {"kuitenkaan mitään tuu. Muut vaan käärii"},
    {"rahat ja lomailee ja sinä kuvitelmissasi"},
    {"saat jonkun bittimersun."},
    {"Ei hyvin mee.)"},
    {"Varmaan ärsyttää, kun et voittanut"},
    {"Njähhähää!"},
    {"Paina 'q'"},
};
constexpr int kWinnerX[] = {40,  100, 100, 100, 100, 100, 100, 100,
                            100, 100, 100, 100, 120, 120, 150};
constexpr int kWinnerY[] = {100, 200, 210, 220, 230, 240, 250, 260,
                            270, 280, 290, 300, 250, 260, 370};

static_assert(std::size(kTitle) == std::size(kTitleX) && std::size(kTitle) == std::size(kTitleY));
static_assert(std::size(kHelp) == std::size(kHelpX) && std::size(kHelp) == std::size(kHelpY));
static_assert(std::size(kWinner) == std::size(kWinnerX) &&
              std::size(kWinner) == std::size(kWinnerY));

class FontFit : public ::testing::Test {
  protected:
    void SetUp() override {
        initgraph(screen);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    }
    void TearDown() override { restorecrtmode(); }

    // Draws the text at (x, y) alone and checks that every pixel of it, and the whole width
    // that the game measures for it, lie within the inclusive box.
    ::testing::AssertionResult fits(int x, int y, const char* text, Box inside) {
        const std::string p = plain(text);
        clearviewport();
        outtextxy(x, y, p.c_str());
        const Box drawn = bounding_box(lit_pixels(screen));
        const int right = x + textwidth(p.c_str()) - 1;
        const int bottom = y + textheight(p.c_str()) - 1;
        if (drawn.right < drawn.left) return ::testing::AssertionFailure() << "nothing drawn";
        if (drawn.left < inside.left || drawn.top < inside.top || right > inside.right ||
            bottom > inside.bottom || drawn.right > inside.right || drawn.bottom > inside.bottom)
            return ::testing::AssertionFailure()
                   << "text reaches (" << drawn.left << ", " << drawn.top << ") to (" << right
                   << ", " << bottom << "), room is (" << inside.left << ", " << inside.top
                   << ") to (" << inside.right << ", " << inside.bottom << ")";
        return ::testing::AssertionSuccess();
    }

    Screen screen;
};

// Inside the frame: strictly within the rectangle drawn at (22, 82) to (right, 398).
Box inside_frame(int frame_right) { return Box{23, 83, frame_right - 1, 397}; }

TEST_F(FontFit, TitleLinesStayInsideTheirBox) {
    for (size_t i = 0; i < std::size(kTitle); ++i)
        EXPECT_TRUE(fits(kTitleX[i], kTitleY[i], kTitle[i].c_str(), inside_frame(538)))
            << kTitle[i].c_str();
}

TEST_F(FontFit, HelpLinesStayInsideTheirBox) {
    for (size_t i = 0; i < std::size(kHelp); ++i)
        EXPECT_TRUE(fits(kHelpX[i], kHelpY[i], kHelp[i].c_str(), inside_frame(538)))
            << kHelp[i].c_str();
}

TEST_F(FontFit, WinnerLinesStayInsideTheirBox) {
    for (size_t i = 0; i < std::size(kWinner); ++i)
        EXPECT_TRUE(fits(kWinnerX[i], kWinnerY[i], kWinner[i].c_str(), inside_frame(338)))
            << kWinner[i].c_str();
}

// The main screen's fixed texts and its widest numbers, each within the cells it is drawn in:
// column titles before the next column, header fields in their bars (with the longest numbers a
// 32-bit value prints), the date in its block under the clock.
TEST_F(FontFit, MainScreenTextsStayInTheirCells) {
    const int rh = textheight("Ay") + 5;
    const int row_bottom = 25 + rh - 1;
    const Placed cells[] = {
        {1, 25, "Osakkeen nimi"},
        {320, 25, "Kurssi"},
        {400, 25, "Omistus"},
        {470, 25, "Toimiala"},
    };
    const int cell_right[] = {319, 399, 469, 639};
    for (size_t i = 0; i < std::size(cells); ++i)
        EXPECT_TRUE(fits(cells[i].x, cells[i].y, cells[i].text,
                         Box{cells[i].x, 25, cell_right[i], row_bottom}))
            << cells[i].text;

    EXPECT_TRUE(fits(1, 1, "Rahat:-2147483648", Box{0, 0, 179, rh}));
    EXPECT_TRUE(fits(180, 1, "Salkun arvo:-2147483648", Box{180, 0, 359, rh}));
    EXPECT_TRUE(fits(360, 1, "Omaisuus:-2147483648", Box{360, 0, 639, rh}));
    EXPECT_TRUE(fits(371, 300, "TOPTEN SIJOITTAJAT", Box{371, 300, 639, 300 + rh - 1}));
    const int clock_y = rh * 12 + 25;
    EXPECT_TRUE(
        fits(371, clock_y + 42, "30.12.2000", Box{371, clock_y + 42, 371 + 57, clock_y + rh + 40}));
}

}  // namespace
