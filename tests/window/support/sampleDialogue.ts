/** A small branching conversation that fills the editor and the flow chart like real work does. */
export const CHECKPOINT_SCRIPT = `NPCName "Sergeant Vell"
Location "Ashgate Checkpoint"

Node "root"
notes "The player reaches the gate at dusk."
is_wtg = false
{
NPCText "Stop right there. Nobody crosses the ash line after dark without papers."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "I have papers. Here." linkto "papers"  notes ""
          int=7 Reaction=REACTION_SUSPICIOUS playertext "The Warden sent me. Check with him." linkto "warden"  notes "needs high INT"
          int=2 Reaction=REACTION_ANGRY playertext "Out of my way." linkto "fight"  notes ""
              }
}

Node "papers"
notes ""
is_wtg = false
{
NPCText "Stamped in Novaro... these are three seasons old. Still, the seal is real."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "So I can pass?" linkto "pass"  notes ""
          int=5 Reaction=REACTION_FRIENDLY playertext "A few scrap for your trouble?" linkto "bribe"  notes ""
              }
}

Node "warden"
notes "Only works if the player met the Warden."
is_wtg = true
{
NPCText "The Warden doesn't send anyone. But you know his name, so you know something."
      options {
          int=4 Reaction=REACTION_NEUTRAL playertext "Then let me through." linkto "pass"  notes ""
              }
}

Node "bribe"
notes ""
is_wtg = false
{
NPCText "Keep your scrap. I'll pretend I never saw the date."
      options {
          int=4 Reaction=REACTION_FRIENDLY playertext "Thanks, Sergeant." linkto "pass"  notes ""
              }
}

Node "pass"
notes ""
is_wtg = false
{
NPCText "Go on, then. Keep to the lit road and don't touch the ash."
}

Node "fight"
notes "Starts the checkpoint fight."
is_wtg = false
{
NPCText "Wrong answer. Guards!"
}
`;
