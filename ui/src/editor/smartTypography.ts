// The editor's smart-typography options, set whenever preferences apply.
export interface SmartTypography {
  quotes: string;
  ellipsis: boolean;
  dialogueDash: boolean;
}

let options: SmartTypography = { quotes: 'curly', ellipsis: true, dialogueDash: true };

export function setSmartTypography(next: SmartTypography): void {
  options = next;
}

export function smartTypography(): SmartTypography {
  return options;
}
