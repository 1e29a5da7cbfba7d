// The two walking characters: each runs its script of acts, is drawn from the
// character sheet with black as the transparent colour and cuts its shape
// into the settled snow.
#pragma once
#include "characters/actor_tables.h"
#include "characters/character_sheet.h"
#include "render/surface.h"

#include <cstdint>

struct Actor {
    int16_t actIndex;      // next act to load
    uint16_t needsNextAct; // the next step loads the next act first
    int32_t character;
    int16_t action;
    int16_t x;             // centre column of the frame
    int16_t baselineY;
    int16_t dx;
    int16_t moveMode;
    int16_t jitterRow;
    int16_t jitterStep;    // used modulo 8
    int16_t frameStep;     // position in the sequence's frame list
    int16_t holdCounter;
    int16_t holdFrames;
    int16_t elapsed;       // steps counted for a positive end rule
    int16_t endRule;
    uint16_t visibleNow;   // the frame touched the screen in this step
    uint16_t seenThisAct;  // ... at least once since the act began
};

// The frame an actor shows now, looked up in the sheet. A sequence that has
// no frames (start -1, or a list that opens with its marker) gives hasFrame 0
// and a zero rectangle; nextEntry is then the marker that closes it.
struct ActorFrame {
    int hasFrame;
    uint16_t frame;
    uint16_t nextEntry;
    int32_t left, top, width, height;
};
ActorFrame currentActorFrame(const CharacterSheet& sheet, int32_t character, int32_t action, int32_t frameStep);

// What the characters draw on and draw from.
struct ActorCanvas {
    Surface* target;      // the frame being drawn
    Surface* ground;      // the settled snow, cut by the shapes (where the sheet is not black)
    const Surface* sheet; // the character sheet's picture
    PixelFormat format;   // the layout of all three
};

void resetActor(Actor* actor);
int startNextAct(Actor* actor, const Act* script, const CharacterSheet& sheet);
void stepActor(Actor* actor, const Act* script, const CharacterSheet& sheet, const ActorCanvas& canvas);
// The frame's part of the characters: both actors, the farther one first.
void stepActors(Actor (&actors)[2], const CharacterSheet& sheet, const ActorCanvas& canvas);
