// The list of kept games that F2 lays over the picture (display/holds.h): the shell reads the
// games and draws the sign, the display moves the choice and asks what a row allows.
#pragma once

class Screen;

class GameList {
  public:
    virtual ~GameList() = default;
    // Reads the kept games anew (the list is opened); how many rows there are.
    virtual int open_list() = 0;
    // The sign with the row chosen marked (asking: with the question whether to remove it); it
    // lives until the next call.
    virtual const Screen& sign(int chosen, bool asking) = 0;
    // Whether the game of the row can be gone on with: not one another window holds, nor one
    // that cannot be continued. Taken, the display ends the run for it (Display::offer_taken).
    virtual bool take(int row) = 0;
    // Whether the game of the row can be watched (W): any kept game whose record reads, the one
    // being played too, which is saved first. Taken, the display ends the run for it as for take.
    virtual bool watch(int row) = 0;
    // Removes the row's game after a yes, and reads the list anew; false when it may not be
    // removed (being played, or held by another window) or could not be.
    virtual bool remove(int row) = 0;
    // The rows, as last read.
    virtual int rows() const = 0;
};
