/*
 * Draws fixed texts over a red box and then blocks on the keyboard. The title and help screens
 * share one pattern of box, texts, wait and clear, while the winner box waits for one particular
 * key and is left standing. The box must be drawn before its texts, since it fills the area and
 * sets their colour. After a blocking read the callers check quit_requested(), so a run that is
 * ending leaves the screen untouched.
 */
#include "screen/full_screens.h"

#include "platform/platform.h"
#include "screen/text.h"

namespace {

using Line = PlacedText<80>;

// The first line must stay first: title_screens() draws it apart from the others and puts the
// player's name under it at y = 120. The rest start at y = 180, clear of the name.
constexpr Line title_lines[] = {
    {40, 100, "Terve! Olet tunnettu pörssihai"},
    {120, 180, "Haluat päteä sijoittajatutuillesi ostamalla sata milliä"},
    {120, 190, "maksavan ärsyttävän hienon juppimersun. Ikävä kyllä sijoittajatuttusi"},
    {120, 200, "ovat myöskin ajatelleet nostaa omanarvontuntojaan ostamalla"},
    {120, 210, "samaisen mersun, koska hekin ovat niin rumia, etteivät saa naisia."},
    {120, 220, "Kerää siis ennen heitä sata milliä niin pääset pätemään!"},
    {130, 240, "Ja konevaatimukset on 600Mhz pentti ja 4D-kortti ja saundblaster"},
    {130, 250, "yhteensopiva hiiri, kuusnelosen kasettiasema, pelaajalle pullo"},
    {130, 260, "s-etukortilla ostettua 1-kaljaa, ralliratti, modeemiyhteys"},
    {130, 270, "pornosivujen kautta pörssitaloon ja polkimet."},
    {150, 350, "Vedä nappia"},
};

// The box behind these lines has its lower frame at y = 398 and the last line starts at 380, so
// there is hardly room for another row below it.
constexpr Line help_lines[] = {
    {40, 100, "Ohjeita:"},
    {100, 130, "Jos peli ei kiinnosta, koska se on mauton, paina esc."},
    {100, 140, "Nuoli alas ja ylös liikuttaa tota kursoria."},
    {100, 150, "Alas napista se menee alas ja ylös napista jonnekkin muualle."},
    {100, 160, "Sitten noista sivunuolinapeista voit ostaa ja myydä osakkeita"},
    {100, 170, "Jos on liian vaikeata, paina esc, niin ei tarvi enää pelata."},
    {130, 200, "Ohjeita tyhmille:"},
    {130, 220, "Osakkeita kannattaa ostella silloin kun ne nousevat ja myydä"},
    {130, 230, "kun ne eivät nouse. Kannattaa ostaa ja myydä nopeasti eli"},
    {130, 240, "pitkäaikaiset sijoitukset eivät usein kannata. Halvimmilla"},
    {130, 250, "osakkeilla saa hyvät voitot, jos ne nousevat paljon. Jos et"},
    {130, 260, "osaa, olet huono. Kun omistat yli puolet jostain firmasta,"},
    {130, 270, "saat päättää joistakin firman asioista painamalla K tai E."},
    {130, 280, "Jos vastaat oikein, kurssi saattaa nousta. Jos vastaat väärin"},
    {130, 290, "kurssi ottaa höröä. Kello on sen takia, koska kokeilin, osaanko"},
    {130, 300, "tehdä sen ja mitään 31:nsiä päiviä ei ole kuukausissa, koska"},
    {130, 310, "kuun viimeisenä päivänä on kuitenkin aina niin tyhmää."},
    {130, 320, "Pause napista tulee pause tai ainakin mun koneessa tuli."},
    {130, 330, "Peli nopeutuu '+':sta ja hidastuu '-':ksesta. Nopeus on oikea, kun"},
    {130, 340, "päivä vaihtuu sekunnissa eli vähän nopeemmin kuin oikeasti. No ehkä"},
    {130, 350, "jossain lapissa ja savossa se voi vaihtua nopeamminkin, kun siellä"},
    {130, 360, "on ne kaamokset vai mitä revontulia ne nyt oli."},
    {170, 380, "Änge nappia"},
};

// These share the box with the winner's name at y = 150 and the prompt at y = 370, so added lines
// have to fit between the two.
constexpr Line player_won_lines[] = {
    {100, 200, "Onneqzi olkoon (varmaan ärsyttää,"},
    {100, 210, "kun ei ollut oikeata rahhoo..."},
    {100, 220, "ja pitäishän sun pässi tajuta, ettet"},
    {100, 230, "sä mistään tietokoneesta mitään"},
    {100, 240, "mersua saa. On varmaan taas kovaa"},
    {100, 250, "mennä johonkin idioottiduuniin tai"},
    {100, 260, "opiskelemaan huomenna. Ei susta"},
    {100, 270, "kuitenkaan mitään tuu. Muut vaan käärii"},
    {100, 280, "rahat ja lomailee ja sinä kuvitelmissasi"},
    {100, 290, "saat jonkun bittimersun."},
    {100, 300, "Ei hyvin mee.)"},
};

constexpr Line player_lost_lines[] = {
    {120, 250, "Varmaan ärsyttää, kun et voittanut"},
    {120, 260, "Njähhähää!"},
};

constexpr Cp437 winner_title{"Voittaja on"};
constexpr Cp437 winner_prompt{"Paina 'q'"};

// A red box with a light-red frame two pixels inside its edge, from (20, 80) to (right, 400);
// leaves the colour at white for the texts.
void draw_box(int right) {
    // The bar takes its colour from the fill style and the rectangle from the drawing colour, so
    // both are set. With right = 540 the frame runs from (22, 82) to (538, 398).
    setfillstyle(SOLID_FILL, RED);
    bar(20, 80, right, 400);
    setcolor(LIGHTRED);
    rectangle(22, 82, right - 2, 398);
    setcolor(WHITE);
}

// N is deduced from the array, so a line added to a table is drawn with no count to update.
template <size_t N>
void draw_lines(const Line (&lines)[N]) {
    for (const Line& line : lines) draw_text(line);
}

}  // namespace

// An extended key arrives as 0 followed by its scan code. Reading on past the 0 consumes both, so
// no leftover code answers the next wait by itself.
void wait_for_any_key() {
    // A closed run reads Esc, which ends the wait like any key.
    while (getch() == 0) {
    }
}

void title_screens(const GameState& g) {
    draw_box(540);
    draw_text(title_lines[0]);
    draw_text(80, 120, g.investor_name[0].data());
    for (size_t i = 1; i < sizeof title_lines / sizeof title_lines[0]; ++i)
        draw_text(title_lines[i]);
    wait_for_any_key();
    if (quit_requested()) return;  // the screen stays as the run ended on it
    clearviewport();

    draw_box(540);
    draw_lines(help_lines);
    wait_for_any_key();
    if (quit_requested()) return;
    clearviewport();
}

// q indexes investor_name and also picks the text: 0 is the player, so any other value shows the
// losing lines. The box is narrower than the title's, 340 against 540, and nothing is cleared
// around it.
void winner_screen(const GameState& g, int16_t q) {
    draw_box(340);
    draw_text(40, 100, winner_title.c_str());
    draw_text(80, 150, g.investor_name[static_cast<size_t>(q)].data());
    if (q == 0)
        draw_lines(player_won_lines);
    else
        draw_lines(player_lost_lines);
    draw_text(150, 370, winner_prompt.c_str());

    // Only "q" closes the box; an extended key is dropped whole, so its scan code never counts.
    for (;;) {
        const int code = getch();
        // Checked before the code is examined: a closed run reads Esc, which is neither 0 nor "q",
        // so the loop would otherwise keep reading.
        if (quit_requested()) return;
        if (code == 0) {
            getch();
            if (quit_requested()) return;
        } else if (code == kKeyQ.code) {
            return;
        }
    }
}
