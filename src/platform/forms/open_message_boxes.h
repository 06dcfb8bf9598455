#pragma once
// How many message boxes are open now: the one fact of the form library that the rooms under it
// need. A box open over the main window takes its keyboard and is part of the picture it shows.
namespace platform {

int OpenMessageBoxes();

}  // namespace platform
