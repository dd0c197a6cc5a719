// The list of kept games that F2 lays over the picture (display/holds.h): the shell reads the
// games and draws the sign, the display moves the choice and asks what a row allows.
#pragma once

class Screen;

class GameList {
  public:
    virtual ~GameList() = default;
    // Reads the kept games anew (the list is opened); how many rows there are.
    virtual int open_list() = 0;
    // The sign with the row chosen marked; it lives until the next call.
    virtual const Screen& sign(int chosen) = 0;
    // Whether the game of the row can be gone on with: not one another window holds, nor one
    // that cannot be continued. Taken, the display ends the run for it (Display::offer_taken).
    virtual bool take(int row) = 0;
};
