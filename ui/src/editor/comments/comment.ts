// Comments beside the text; their marks in the text carry their ids.
export interface Comment {
  id: string;
  text: string;
  resolved: boolean;
  created_at: string;
  modified_at: string;
}

export function newComment(now = new Date()): Comment {
  const stamp = now.toISOString();
  return { id: crypto.randomUUID(), text: '', resolved: false, created_at: stamp, modified_at: stamp };
}
