// Work that the writer does not need to see within the key's own frame (the
// format bar's state, for one) waits until that frame has been painted: a
// frame, then a task after it. Several requests before then run once.
export class AfterPaint {
  private frame = 0;
  private waiting = false;
  private readonly channel = new MessageChannel();

  constructor(private readonly work: () => void) {
    this.channel.port1.onmessage = () => {
      if (!this.waiting) return;
      this.waiting = false;
      this.work();
    };
  }

  schedule(): void {
    if (this.waiting) return;
    this.waiting = true;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.channel.port2.postMessage(null);
    });
  }

  cancel(): void {
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.waiting = false;
    this.channel.port1.close();
  }
}
