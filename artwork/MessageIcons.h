#pragma once

namespace Artwork {

// Gives the message boxes the programs' own icons; a kind with no picture keeps the plain one.
void UseForMessageBoxes();

} // namespace Artwork
