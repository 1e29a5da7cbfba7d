/*
 * Plays two scripted actors, one step per call: an act from the script sets character, action,
 * place and end rule, and each step moves the actor, draws its frame and checks whether the act is
 * over. A finished act only raises needsNextAct, so the next one starts at the top of the
 * following step. Drawing an actor also wipes snow from the ground strip under its shape.
 */
#include "characters/actor.h"

#include "characters/character_sheet.h"
#include "render/blit.h"
#include "render/pixel_format.h"
#include "render/screen_geometry.h"

namespace {

int16_t wrap16(int32_t v) { return (int16_t)(uint16_t)(uint32_t)v; }

}  // namespace

ActorFrame currentActorFrame(const CharacterSheet& sheet, int32_t character, int32_t action, int32_t frameStep) {
    // A sequence that does not exist leaves this zero-sized frame, which fails the visibility test
    // in stepActor, so nothing is drawn.
    ActorFrame out = {0, 0, kMarkerRestart, 0, 0, 0, 0};
    int32_t seq = kAnimationIndex[character * kAnimationActions + action];
    int32_t start = sheet.sequenceStarts[seq];
    if (start == -1) return out;
    // The loader has made sure that the list from start is closed by a marker
    // inside the table and that frameStep never passes the last frame.
    int32_t p = start + frameStep;
    uint16_t entry = sheet.frameLists[p];
    if (entry >= kFrameMarkerFirst) {
        out.nextEntry = entry;
        return out;
    }
    const FrameRect& r = sheet.frameRects[entry];
    out.hasFrame = 1;
    out.frame = entry;
    out.nextEntry = sheet.frameLists[p + 1];
    out.left = r.left;
    out.top = r.top;
    out.width = r.right - r.left;
    out.height = r.bottom - r.top;
    return out;
}

// Leaves moveMode and jitterRow alone: needsNextAct makes stepActor run startNextAct, which fills
// them before they are read.
void resetActor(Actor* actor) {
    actor->actIndex = 0;
    actor->needsNextAct = 1;
    actor->endRule = -1;
    actor->character = 0;
    actor->action = 0;
    actor->x = 0;
    actor->baselineY = 0;
    actor->dx = 0;
    actor->jitterStep = 0;
    actor->frameStep = 0;
    actor->holdCounter = 0;
    actor->holdFrames = 0;
    actor->elapsed = 0;
    actor->visibleNow = 0;
    actor->seenThisAct = 0;
}

int startNextAct(Actor* actor, const Act* script, const CharacterSheet& sheet) {
    const Act* r = &script[actor->actIndex];
    // Character -1 closes the script. With acts in rows 0 to 2, actIndex 3 finds it, row 0 is
    // played and actIndex becomes 1.
    if (r->character == -1) {
        actor->actIndex = 0;
        r = &script[0];
    }
    actor->actIndex = wrap16(actor->actIndex + 1);
    actor->elapsed = 0;
    actor->endRule = r->endRule;
    actor->character = r->character;
    actor->action = r->action;
    actor->holdFrames = r->holdFrames;
    actor->frameStep = 0;
    actor->holdCounter = 0;

    // x is the frame's centre. For a width of 28, startX 0 gives x = -14, just off the left edge;
    // startX 100 is a left edge and gives 114; -1 keeps x from the last act.
    int32_t w0 = currentActorFrame(sheet, actor->character, actor->action, 0).width;
    if (r->startX == 0)
        actor->x = wrap16(-(w0 / 2));
    else if (r->startX != -1)
        actor->x = wrap16(r->startX + w0 / 2);

    actor->dx = r->dx;
    actor->baselineY = r->baselineY;
    actor->moveMode = r->moveMode;
    actor->jitterRow = r->jitterRow;
    actor->jitterStep = 0;
    actor->visibleNow = 0;
    actor->seenThisAct = 0;
    return 1;
}

void stepActor(Actor* actor, const Act* script, const CharacterSheet& sheet, const ActorCanvas& canvas) {
    if (actor->needsNextAct) {
        actor->needsNextAct = 0;
        startNextAct(actor, script, sheet);
    }
    ActorFrame f = currentActorFrame(sheet, actor->character, actor->action, actor->frameStep);

    // Mode 1 moves once per animation frame: with holdFrames 3, one step in four. Until the actor
    // is seen holdCounter stays 0, so it moves every step.
    if (actor->moveMode == 0 || (actor->moveMode == 1 && actor->holdCounter == 0))
        actor->x = wrap16(actor->x + actor->dx);

    int32_t sx = actor->x - f.width / 2;
    int32_t sy = actor->baselineY - f.height;
    int32_t drawX = sx, drawY = sy;
    if (actor->jitterRow != -1) {
        actor->jitterStep = wrap16(actor->jitterStep & 7);
        const JitterOffset& j = kJitterTable[actor->jitterRow][actor->jitterStep];
        drawX += j.dx;
        drawY += j.dy;
        actor->jitterStep = wrap16(actor->jitterStep + 1);
    }

    // Visible when the frame's own rectangle meets the screen; the jitter
    // does not count.
    actor->visibleNow = 0;
    int32_t right = sx + f.width, bottom = actor->baselineY;
    if (sx < kScreenWidth && right > 0 && sy < kScreenHeight && bottom > 0 && sx < right && sy < bottom) {
        actor->visibleNow = 1;
        actor->seenThisAct = 1;
        Surface& dst = *canvas.target;
        const Surface& src = *canvas.sheet;
        Surface& strip = *canvas.ground;
        const ClipRect screen = {0, 0, kScreenWidth, kScreenHeight};
        // Strip row 0 is screen row kGroundTop, hence the shift of drawY below. Both blits take
        // the jittered place, so the cleared snow matches the drawn figure.
        const ClipRect stripClip = {0, 0, kScreenWidth, kGroundRows};
        blitKeyed(surfaceBits(dst), surfaceWidth(dst), surfaceHeight(dst), drawX, drawY, &screen,
                  (int32_t)packColor(canvas.format, 0, 0, 0), 1, surfaceBits(src), surfaceWidth(src), surfaceHeight(src), f.left,
                  f.top, f.width, f.height, 1);
        // The snow stays only where the sheet is exactly black (transparent).
        blitAndShapeMask(surfaceBits(strip), surfaceWidth(strip), surfaceHeight(strip), drawX, drawY - kGroundTop,
                         &stripClip, (uint16_t)packColor(canvas.format, 0, 0, 0),
                         (uint16_t)packColor(canvas.format, 255, 255, 255), 1, surfaceBits(src), surfaceWidth(src),
                         surfaceHeight(src), f.left, f.top, f.width, f.height, 1);
    }

    // The animation waits at its first frame until the actor has been seen in this act.
    if (actor->seenThisAct) {
        if (actor->holdCounter < actor->holdFrames) {
            actor->holdCounter = wrap16(actor->holdCounter + 1);
        } else {
            actor->holdCounter = 0;
            // Stepping on only when a frame follows keeps frameStep inside the list; the hold
            // marker stays on the last frame, other markers restart.
            if (f.nextEntry < kFrameMarkerFirst)
                actor->frameStep = wrap16(actor->frameStep + 1);
            else if (f.nextEntry != kMarkerHoldLast)
                actor->frameStep = 0;
        }
    }

    // Rule -2 ends the act as soon as the last frame comes up, without waiting out its hold. A
    // positive rule counts steps, then waits for frameStep 0: with 10, the 11th step is the
    // earliest end. Rule 0 never ends the act.
    if (actor->endRule == -2) {
        if (f.nextEntry >= kFrameMarkerFirst) actor->needsNextAct = 1;
    } else if (actor->endRule == -1) {
        if (!actor->visibleNow && actor->seenThisAct) actor->needsNextAct = 1;
    } else if (actor->endRule > 0) {
        if (actor->elapsed < actor->endRule)
            actor->elapsed = wrap16(actor->elapsed + 1);
        else if (actor->frameStep == 0)
            actor->needsNextAct = 1;
    }
}

void stepActors(Actor (&actors)[2], const CharacterSheet& sheet, const ActorCanvas& canvas) {
    // The actor with the smaller baselineY goes first, so the one lower on the screen covers it;
    // on a tie actor 1 is on top.
    const int first = actors[0].baselineY > actors[1].baselineY ? 1 : 0;
    const Act* scripts[2] = {kActor0Script, kActor1Script};
    for (int i = 0; i < 2; ++i) {
        const int a = i == 0 ? first : 1 - first;
        stepActor(&actors[a], scripts[a], sheet, canvas);
    }
}
