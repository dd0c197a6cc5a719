/*
 * Draws the boxed text screens, two at the start and the winner's at the end, and waits for the
 * key that closes each. The texts are tables of placed lines, one per language, and
 * full_screen_lines() picks the table, its line count and the box's right edge. A screen is drawn
 * box first, then its texts, with an investor's name put between them where it has one. The waits
 * also end when the run is closed, so quit_requested() is asked after each one before anything
 * more is drawn.
 */
#include "screen/full_screens.h"

#include <iterator>

#include "platform/platform.h"
#include "screen/text.h"

namespace {

using Line = PlacedText<80>;

// The first line has to stay first: title_screens() draws it, then the name of investor 0 at (80,
// 120), then the rest from index 1. The rows from y 180 on leave that place free.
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

// No name goes between these lines, so draw_lines() draws them in one go. Each carries its own
// place: rows within a part are 10 pixels apart, and a jump such as 170 to 200 makes the gap
// before a new part.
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

// Drawn inside the winner's box when investor 0 won. Its rows, 200 to 300, lie between the
// winner's name at y 150 and the prompt at y 370, and a longer text has to stay in that span.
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

// The winner box's heading and its prompt, around the winner's name.
constexpr Line winner_lines[] = {
    {40, 100, "Voittaja on"},
    {150, 370, "Paina 'q'"},
};

// The same screens in English, line for line at the same places. The help keeps its own mistakes
// (the "+" that is said to speed the game up).
constexpr Line english_title_lines[] = {
    {40, 100, "Hi there! You are a famous stock market shark"},
    {120, 180, "You want to show off to your investor pals by buying a yuppie"},
    {120, 190, "Merc that costs a hundred mill and is annoyingly posh. Sadly your"},
    {120, 200, "investor pals have also thought of pumping up their self-esteem"},
    {120, 210, "with that very Merc, since they too are so ugly they can't pull."},
    {120, 220, "So rake in a hundred mill before them and you get to show off!"},
    {130, 240, "And the system requirements are a 600Mhz Pentti, a 4D card, a"},
    {130, 250, "saundblaster compatible mouse, a C64 tape drive, for the player"},
    {130, 260, "a bottle of near-beer bought on a loyalty card, a racing wheel, a"},
    {130, 270, "modem link to the stock exchange via porn sites, and pedals."},
    {150, 350, "Yank a button"},
};

// A line added here needs its partner in help_lines, 23 in each now, at the same index and place.
constexpr Line english_help_lines[] = {
    {40, 100, "Instructions:"},
    {100, 130, "If the game bores you because it's tasteless, press esc."},
    {100, 140, "Arrow down and up moves that there cursor."},
    {100, 150, "From the down button it goes down and from the up button somewheres else."},
    {100, 160, "Then with them side arrow buttons you can buy and sell shares"},
    {100, 170, "If it's too hard, press esc, and you don't gotta play no more."},
    {130, 200, "Instructions for dummies:"},
    {130, 220, "It pays to buy shares when they go up and to sell"},
    {130, 230, "when they don't go up. It pays to buy and sell fast, so"},
    {130, 240, "long-term investments often don't pay. The cheapest"},
    {130, 250, "shares make good profits if they go up a lot. If you"},
    {130, 260, "can't do it, you suck. When you own over half of a firm,"},
    {130, 270, "you get to decide some of its affairs by pressing K or E."},
    {130, 280, "If you answer right, the price may go up. If you answer wrong"},
    {130, 290, "the price takes a dive. There's a clock 'cause I tried to see if I"},
    {130, 300, "could make one, and there are no 31sts in the months, 'cause"},
    {130, 310, "the last day of a month is always so stupid anyway."},
    {130, 320, "The Pause button makes a pause, or on my machine it did anyway."},
    {130, 330, "The game speeds up from '+' and slows down from '-'ses. Speed's right"},
    {130, 340, "when a day goes by in a second, so a bit faster than really. Well"},
    {130, 350, "maybe up in Lapland and Savo it can go by faster, 'cause there"},
    {130, 360, "they got them polar nights or whatever them northern lights were."},
    {170, 380, "Shove a button"},
};

constexpr Line english_player_won_lines[] = {
    {100, 200, "Congratz and all (bet it's annoying"},
    {100, 210, "it wasn't real dosh..."},
    {100, 220, "and you muttonhead oughta get that"},
    {100, 230, "you don't get no Merc out of no"},
    {100, 240, "computer. Bet it's tough again to go"},
    {100, 250, "to some idiot job or to school"},
    {100, 260, "tomorrow. You'll never amount to"},
    {100, 270, "nothing anyway. The others just rake in"},
    {100, 280, "the cash and take holidays and in your"},
    {100, 290, "dreams you get a pixel Merc."},
    {100, 300, "Not going well.)"},
};

constexpr Line english_player_lost_lines[] = {
    {120, 250, "Bet it's annoying you didn't win"},
    {120, 260, "Nyah-hah-haa!"},
};

// Used by index, heading 0 and prompt 1, so the order here matters as much as the places.
constexpr Line english_winner_lines[] = {
    {40, 100, "The winner is"},
    {150, 370, "Press 'q'"},
};

// full_screen_lines() takes the line count from the Finnish table for both languages. With a
// shorter English table the drawing would read past its end, and with a longer one the last lines
// would not be drawn. Only the counts are checked here, not that the places agree.
static_assert(std::size(english_title_lines) == std::size(title_lines) &&
              std::size(english_help_lines) == std::size(help_lines) &&
              std::size(english_player_won_lines) == std::size(player_won_lines) &&
              std::size(english_player_lost_lines) == std::size(player_lost_lines) &&
              std::size(english_winner_lines) == std::size(winner_lines));

// A red box with a light-red frame two pixels inside its edge, from (20, 80) to (right, 400);
// leaves the colour at white for the texts.
void draw_box(int right) {
    // bar() paints with the fill style and rectangle() with the drawing colour, so each is set on
    // its own. The box has to come before its texts, since the filled bar covers what was there.
    setfillstyle(SOLID_FILL, RED);
    bar(20, 80, right, 400);
    setcolor(LIGHTRED);
    rectangle(22, 82, right - 2, 398);
    setcolor(WHITE);
}

void draw_lines(const FixedLines& lines) {
    for (size_t i = 0; i < lines.count; ++i) draw_text(lines.lines[i]);
}

constexpr int kTitleBoxRight = 540;
constexpr int kWinnerBoxRight = 340;

}  // namespace

FixedLines full_screen_lines(FullScreen screen, Language language) {
    // Generic because tables of different lengths are arrays of different types. The tables live
    // for the whole run, so the result may refer to them after the call returns.
    const auto lines = [language](const auto& finnish, const auto& english, int box_right) {
        return FixedLines{in_language(language, finnish, english), std::size(finnish), box_right};
    };
    switch (screen) {
        case FullScreen::title: return lines(title_lines, english_title_lines, kTitleBoxRight);
        case FullScreen::help: return lines(help_lines, english_help_lines, kTitleBoxRight);
        case FullScreen::winner: return lines(winner_lines, english_winner_lines, kWinnerBoxRight);
        case FullScreen::player_won:
            return lines(player_won_lines, english_player_won_lines, kWinnerBoxRight);
        case FullScreen::player_lost:
            return lines(player_lost_lines, english_player_lost_lines, kWinnerBoxRight);
    }
    // Reached only by a value that matches no case above.
    return {};
}

// An extended key, such as an arrow, comes as a 0 followed by its scan code. The loop passes over
// the 0 and ends on the scan code, so both are used up and no half of the key is left to answer
// the next screen.
void wait_for_any_key() {
    // A closed run reads Esc, which ends the wait like any key.
    while (getch() == 0) {
    }
}

void title_screens(const GameState& g, Language language) {
    const FixedLines title = full_screen_lines(FullScreen::title, language);
    draw_box(title.box_right);
    draw_text(title.lines[0]);
    draw_text(80, 120, g.investor_name[0].data());
    for (size_t i = 1; i < title.count; ++i) draw_text(title.lines[i]);
    wait_for_any_key();
    if (quit_requested()) return;  // the screen stays as the run ended on it
    clearviewport();

    const FixedLines help = full_screen_lines(FullScreen::help, language);
    draw_box(help.box_right);
    draw_lines(help);
    wait_for_any_key();
    if (quit_requested()) return;
    clearviewport();
}

// q is the winner's index in investor_name and must be a valid one; 0 is the player, who gets the
// longer text. The screen is not cleared first, so what was drawn outside the box stays in view,
// and the box itself is still there on return.
void winner_screen(const GameState& g, int16_t q, Language language) {
    const FixedLines frame = full_screen_lines(FullScreen::winner, language);
    draw_box(frame.box_right);
    draw_text(frame.lines[0]);
    draw_text(80, 150, g.investor_name[static_cast<size_t>(q)].data());
    draw_lines(
        full_screen_lines(q == 0 ? FullScreen::player_won : FullScreen::player_lost, language));
    draw_text(frame.lines[1]);

    // Only "q" closes the box; an extended key is dropped whole, so its scan code never counts.
    for (;;) {
        const int code = getch();
        // Has to come before the code is looked at: a closed run reads Esc, which is not the key
        // waited for, so without this the loop would go on.
        if (quit_requested()) return;
        if (code == 0) {
            getch();
            // The run can also be closed between the two halves of an extended key, while this
            // second read waits.
            if (quit_requested()) return;
        } else if (code == kKeyQ.code) {
            return;
        }
    }
}
